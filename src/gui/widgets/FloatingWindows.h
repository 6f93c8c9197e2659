#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>

// The windows of later subsystems that the main window's own logic looks at:
// the floating virtual remote (with its popup menu, which the tray uses too)
// and the whole-transfer progress window. Each is absent until its
// subsystem attaches it.
struct FloatingWindows
{
    QPointer<QWidget> remote;
    QPointer<QMenu> remoteMenu;
    QPointer<QWidget> progress;

    bool remoteVisible() const { return remote && remote->isVisible(); }
    bool progressVisible() const { return progress && progress->isVisible(); }
};
