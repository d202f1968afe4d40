// SPDX-License-Identifier: MIT
// Ends the session for one program as Windows does at log-off: asks each of
// its top-level windows whether the session may end (WM_QUERYENDSESSION),
// then, if all agreed, tells each that it ends (WM_ENDSESSION), and prints
// each answer, one line a window: "query HWND ANSWER". Windows itself then
// ends the process (here it may go on: what it does then is the program's).
//   endsession_probe.exe CAPTION
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {
struct Search {
    DWORD process = 0;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process)
        search->windows.push_back(window);
    return TRUE;
}
} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: endsession_probe.exe CAPTION\n");
        return 2;
    }
    const HWND main = FindWindowW(nullptr, argv[1]);
    if (!main) {
        std::fprintf(stderr, "endsession_probe: no window of that caption\n");
        return 1;
    }
    Search search;
    GetWindowThreadProcessId(main, &search.process);
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    bool agreed = true;
    for (const HWND window : search.windows) {
        DWORD_PTR answer = 0;
        const bool answered =
            SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer) != 0;
        std::printf("query 0x%llx %s\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                    !answered ? "none" : answer ? "yes" : "no");
        agreed = agreed && answered && answer;
    }
    if (!agreed)
        return 3;
    for (const HWND window : search.windows) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    std::printf("ended %zu windows\n", search.windows.size());
    return 0;
}
