// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The text the default error report shows for an error message: the message
// with "." appended, unless it is empty or already ends in a single-byte
// character of code 0x2E or lower (a control character, blank or punctuation).
std::string ErrorReportText(std::string_view message);
