// SPDX-License-Identifier: MIT
// Asks a window for its UI Automation root, as a screen reader's first
// question does (WM_GETOBJECT with UiaRootObjectId), and prints the window's
// handle: Qt's Windows platform starts its accessibility on that question.
//   uia_probe.exe CAPTION
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_probe.exe CAPTION\n");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "uia_probe: no window of that caption\n");
        return 1;
    }
    constexpr LPARAM kUiaRootObjectId = -25;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_GETOBJECT, 0, kUiaRootObjectId, SMTO_ABORTIFHUNG, 5000, &result);
    std::printf("0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return 0;
}
