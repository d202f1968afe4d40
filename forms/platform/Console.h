// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// What --help and --version (CommandLine.h) need of the system, before any
// Qt object exists.

// The program's name as the user calls it, from a non-empty argv[0].
std::string ProgramName(std::string_view argv0);

// The help's last lines: the options Qt takes here, and where the user finds
// the rest.
std::string HelpEnding(const std::string& name);

// The end of --version: where the licence texts of the program NAME and of
// Qt are, as the platform's packages or downloads put them.
std::string LicenceTexts(const std::string& name);

// Makes standard output reach the user, where it may not yet.
void ConnectStandardOutput();
