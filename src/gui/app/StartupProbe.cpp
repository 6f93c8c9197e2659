/*
 * Reports on stdout when a window is first painted, then ends the program or closes the window, as
 * the environment variable asks. reportWhenPainted() installs an event filter that waits for the
 * paint and queues the rest on the event loop.
 */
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
    // The window is the parent, so it deletes the watcher.
    PaintWatcher(QWidget* window, bool thenClose) : QObject(window), m_window(window), m_thenClose(thenClose)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_seen makes this happen once: later paints queue nothing more.
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint has finished; then straight out.
            QTimer::singleShot(0, qApp, [window = m_window, thenClose = m_thenClose] {
                std::fputs("shown\n", stdout);
                // Output to a pipe is usually buffered, so without the flush a reader would get
                // the line late.
                std::fflush(stdout);
                if (!thenClose) {
                    QCoreApplication::exit(0);
                    return;
                }
                // The whole way out: the close sequence, the store written,
                // the windows destroyed.
                std::fputs("closing\n", stdout);
                std::fflush(stdout);
                window->close();
            });
        }
        // The base class returns false, so the paint still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    bool m_thenClose;
    bool m_seen = false;
};

} // namespace

namespace StartupProbe {

bool enabled()
{
    // "close" reads as the integer 0, hence the second test.
    return qEnvironmentVariableIntValue("CORVALD_STARTUP_PROBE") == 1 || closeAfterShown();
}

bool closeAfterShown()
{
    return qEnvironmentVariable("CORVALD_STARTUP_PROBE") == QLatin1String("close");
}

void reportWhenPainted(QWidget* window)
{
    if (!enabled() || !window)
        return;
    window->installEventFilter(new PaintWatcher(window, closeAfterShown()));
}

} // namespace StartupProbe
