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

std::string LicenceTexts(const std::string& name)
{
    // As Debian installs them: each package's copyright file, Qt's in the
    // package of its core library (MIXCALC_QT_COPYRIGHT, found at build time).
    return "The license texts: /usr/share/doc/" + name + "/copyright; Qt's:\n"
           MIXCALC_QT_COPYRIGHT ".\n";
}

void ConnectStandardOutput()
{
    // Standard output is whatever the program was started with.
}
