// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

std::string ProgramName(const char* argv0)
{
    std::string_view name = argv0 && *argv0 ? argv0 : "mixcalc";
#ifdef _WIN32
    // Windows passes the whole path, with either separator, and the ".exe".
    if (const auto slash = name.find_last_of("/\\:"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (name.size() > 4 && _strnicmp(name.data() + name.size() - 4, ".exe", 4) == 0)
        name.remove_suffix(4);
#else
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
#endif
    return std::string(name);
}

std::string HelpText(const std::string& name)
{
    return "Usage: " + name + " [OPTION]...\n"
           "A calculator for mixed numbers, in a Japanese-language window.\n"
           "\n"
           "  --help       display this help and exit\n"
           "  --version    output version information and exit\n"
           "\n"
#ifdef _WIN32
           "Any other option goes to Qt, for example -platform NAME,\n"
           "-style STYLE or -reverse.\n"
           "See README.txt beside the program for the window and its messages.\n";
#else
           "Any other option goes to Qt, for example -display DISPLAY,\n"
           "-platform NAME, -style STYLE or -reverse.\n"
           "See " + name + "(1) for the window and its messages.\n";
#endif
}

std::string VersionText(const std::string& name)
{
    return name + " (mixcalc) " MIXCALC_VERSION "\n"
           "Copyright (C) 2026 Q. Vantrel\n"
           "License: MIT. There is NO WARRANTY, to the extent permitted by law.\n";
}

#ifdef _WIN32
// A Windows program without a console of its own starts with no standard
// output unless it was redirected (a pipe, a file): then the text goes to the
// console it was started from, if any.
void ConnectStandardOutput()
{
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && ::GetFileType(out) != FILE_TYPE_UNKNOWN)
        return;
    if (::AttachConsole(ATTACH_PARENT_PROCESS))
        std::freopen("CONOUT$", "w", stdout);
}
#endif

[[noreturn]] void PrintAndExit(const std::string& text)
{
#ifdef _WIN32
    ConnectStandardOutput();
#endif
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // A full disk or a closed pipe is an error, not a silent success.
    std::exit(written && std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
}

} // namespace

void HandleInfoOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help")
            PrintAndExit(HelpText(ProgramName(argv[0])));
        if (arg == "--version")
            PrintAndExit(VersionText(ProgramName(argv[0])));
    }
}
