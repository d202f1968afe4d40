// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Strict text-to-integer conversion of an edit box's whole text (UTF-8): leading
// blanks (0x20), an optional sign and decimal digits, or '$' and up to 8
// significant hexadecimal digits, and nothing after. Raises EConvertError.
std::int32_t StrToInt(std::string_view text);

// Plain decimal, '-' for negatives, no grouping.
std::string IntToStr(std::int32_t value);
