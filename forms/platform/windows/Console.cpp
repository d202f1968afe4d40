// SPDX-License-Identifier: MIT
#include "platform/Console.h"

#include <cstdio>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

std::string ProgramName(std::string_view argv0)
{
    // Windows passes the whole path, with either separator, and the ".exe".
    if (const auto slash = argv0.find_last_of("/\\:"); slash != std::string_view::npos)
        argv0.remove_prefix(slash + 1);
    if (argv0.size() > 4 && _strnicmp(argv0.data() + argv0.size() - 4, ".exe", 4) == 0)
        argv0.remove_suffix(4);
    return std::string(argv0);
}

std::string HelpEnding(const std::string&)
{
    return "Any other option goes to Qt, for example -platform NAME,\n"
           "-style STYLE or -reverse.\n"
           "See README.txt beside the program for the window and its messages.\n";
}

std::string LicenceTexts(const std::string&)
{
    // As packaging/windows/CMakeLists.txt lays out the folder.
    return "The license texts, beside the program: LICENSE.txt; Qt's and the other\n"
           "libraries' in the folder licenses (licenses\\README.txt lists them).\n";
}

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
