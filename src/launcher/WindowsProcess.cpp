#include "launcher/WindowsProcess.h"

#include <windows.h>

#include <string>
#include <vector>

namespace WindowsProcess {

bool runAndWait(const QString& application, const QString& commandLine)
{
    const std::wstring app = application.toStdWString();
    // CreateProcessW may write into the command line, so it gets its own copy.
    const std::wstring text = commandLine.toStdWString();
    std::vector<wchar_t> line(text.begin(), text.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(app.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    return true;
}

void showError(const QString& caption, const QString& text)
{
    MessageBoxW(nullptr, text.toStdWString().c_str(), caption.toStdWString().c_str(), MB_OK | MB_ICONERROR);
}

} // namespace WindowsProcess
