#pragma once

#include <QAction>
#include <QString>
#include <QWidget>

// A control's hint is both its tool tip and the long text that status panel 1
// shows while the mouse is over it (AppHint). A hint "short|long" shows its
// short part as the tool tip and its long part in the status bar.
namespace Hints {

inline QString shortPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

inline QString longPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

inline void set(QWidget* control, const QString& hint)
{
    control->setToolTip(shortPart(hint));
    control->setStatusTip(longPart(hint));
}

inline void set(QAction* action, const QString& hint)
{
    action->setToolTip(shortPart(hint));
    action->setStatusTip(longPart(hint));
}

// Creates a child control carrying its designed name.
template <typename T, typename... Args> T* named(QWidget* parent, const char* name, Args&&... args)
{
    auto* w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace Hints
