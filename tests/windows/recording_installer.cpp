// A stand-in for the maker's USBDriverInstaller.exe in drvstarter's test under
// Wine: appends to runs.log beside itself one line as it starts (its command
// line exactly as the system gives it, in brackets, its current folder and
// the tick count) and one as it ends, 300 ms later.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void append(const std::wstring& log, const std::wstring& line)
{
    FILE* file = _wfopen(log.c_str(), L"ab");
    if (!file)
        return;
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), bytes.data(), size, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring log(self, length);
    log = log.substr(0, log.find_last_of(L'\\') + 1) + L"runs.log";
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);

    append(log, L"start [" + std::wstring(GetCommandLineW()) + L"] " + folder + L" " +
                    std::to_wstring(GetTickCount64()) + L"\n");
    Sleep(300);
    append(log, L"end " + std::to_wstring(GetTickCount64()) + L"\n");
    return 0;
}
