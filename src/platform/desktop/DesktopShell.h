#pragma once

#include "platform/desktop/Shell.h"

// The real shell: QDesktopServices.
class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override;
};
