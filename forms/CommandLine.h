// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Answers --help and --version: prints to standard output and ends the
// process with status 0 (1 when the text cannot be written). Called before
// any Qt object exists, so neither option needs a display. Every other
// argument is left alone for Qt.
void HandleInfoOptions(int argc, char** argv);

// What --version prints for the program called NAME (ProgramName's), on the
// Qt library of version RUNNING, built against Qt's headers of version BUILT:
// the program's version, copyright and licence, then Qt's, and where the
// licence texts are.
std::string VersionText(const std::string& name, std::string_view running, std::string_view built);
