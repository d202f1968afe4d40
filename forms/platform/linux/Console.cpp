// SPDX-License-Identifier: MIT
#include "platform/Console.h"

std::string ProgramName(std::string_view argv0)
{
    if (const auto slash = argv0.rfind('/'); slash != std::string_view::npos)
        argv0.remove_prefix(slash + 1);
    return std::string(argv0);
}

std::string HelpEnding(const std::string& name)
{
    return "Any other option goes to Qt, for example -display DISPLAY,\n"
           "-platform NAME, -style STYLE or -reverse.\n"
           "See " + name + "(1) for the window and its messages.\n";
}

void ConnectStandardOutput()
{
    // Standard output is whatever the program was started with.
}
