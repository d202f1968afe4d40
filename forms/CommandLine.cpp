// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "platform/Console.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string NameOf(const char* argv0)
{
    return ProgramName(argv0 && *argv0 ? argv0 : "mixcalc");
}

std::string HelpText(const std::string& name)
{
    return "Usage: " + name + " [OPTION]...\n"
           "A calculator for mixed numbers, in a Japanese-language window.\n"
           "\n"
           "  --help       display this help and exit\n"
           "  --version    output version information and exit\n"
           "\n" +
        HelpEnding(name);
}

[[noreturn]] void PrintAndExit(const std::string& text)
{
    ConnectStandardOutput();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // A full disk or a closed pipe is an error, not a silent success.
    std::exit(written && std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
}

} // namespace

std::string VersionText(const std::string& name, std::string_view running, std::string_view built)
{
    // Qt is linked as a shared library: the one the program runs on may be a
    // later release than its headers, and the user may have replaced it.
    std::string qt = "Qt " + std::string(running);
    if (running != built)
        qt += " (built against " + std::string(built) + ")";
    return name + " (mixcalc) " MIXCALC_VERSION "\n"
           "Copyright (C) 2026 Q. Vantrel\n"
           "License: MIT. There is NO WARRANTY, to the extent permitted by law.\n"
           "\n" +
        qt + ", Copyright (C) The Qt Company Ltd. and others.\n"
             "License: LGPL-3.0 (the GNU Lesser General Public License version 3).\n" +
        LicenceTexts(name);
}

void HandleInfoOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help")
            PrintAndExit(HelpText(NameOf(argv[0])));
        if (arg == "--version")
            PrintAndExit(VersionText(NameOf(argv[0]), qVersion(), QT_VERSION_STR));
    }
}
