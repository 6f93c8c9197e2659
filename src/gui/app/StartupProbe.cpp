#include "gui/app/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class PaintWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint has finished; then straight out.
            QTimer::singleShot(0, qApp, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

namespace StartupProbe {

bool enabled()
{
    return qEnvironmentVariableIntValue("CORVALD_STARTUP_PROBE") == 1;
}

void reportWhenPainted(QWidget* window)
{
    if (!enabled() || !window)
        return;
    window->installEventFilter(new PaintWatcher(window));
}

} // namespace StartupProbe
