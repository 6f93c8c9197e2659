#pragma once

#include "platform/desktop/Shell.h"

#include <QList>

// Records every address handed to the desktop instead of opening it; answers
// with `result`. Installs itself as Shell::current() for its lifetime.
class RecordingShell : public Shell
{
public:
    RecordingShell() { m_previous = Shell::setCurrent(this); }
    ~RecordingShell() override { Shell::setCurrent(m_previous); }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return result;
    }

    QList<QUrl> opened;
    bool result = true;

private:
    Shell* m_previous = nullptr;
};
