#pragma once

#include <QString>
#include <QUrl>

// Hands files and addresses to the desktop (manuals, web pages, e-mail), so
// tests can record what would have been opened instead of starting programs.
class Shell
{
public:
    virtual ~Shell() = default;

    // Opens a web address, a mailto: address or a file URL with the desktop's
    // handler. False when the desktop refused or found no handler.
    virtual bool openUrl(const QUrl& url) = 0;
    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

    // The process-wide instance: the desktop one unless a test installed its
    // own. setCurrent returns the previous override; nullptr restores the
    // desktop one.
    static Shell& current();
    static Shell* setCurrent(Shell* shell);
};
