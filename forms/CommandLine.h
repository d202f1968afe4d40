// SPDX-License-Identifier: MIT
#pragma once

// Answers --help and --version: prints to standard output and ends the
// process with status 0 (1 when the text cannot be written). Called before
// any Qt object exists, so neither option needs a display. Every other
// argument is left alone for Qt.
void HandleInfoOptions(int argc, char** argv);
