/*
 * Passes a URL to QDesktopServices, refusing empty or invalid ones.
 */
#include "platform/desktop/DesktopShell.h"

#include <QDesktopServices>

bool DesktopShell::openUrl(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}
