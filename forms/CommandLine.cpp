// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "platform/Console.h"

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

std::string VersionText(const std::string& name)
{
    return name + " (mixcalc) " MIXCALC_VERSION "\n"
           "Copyright (C) 2026 Q. Vantrel\n"
           "License: MIT. There is NO WARRANTY, to the extent permitted by law.\n";
}

[[noreturn]] void PrintAndExit(const std::string& text)
{
    ConnectStandardOutput();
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
            PrintAndExit(HelpText(NameOf(argv[0])));
        if (arg == "--version")
            PrintAndExit(VersionText(NameOf(argv[0])));
    }
}
