// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// Length of a UTF-8 text in the Japanese ANSI code page (CP932); a character
// with no CP932 form counts as one byte, as its '?' replacement would, and so
// does a malformed byte. Linux asks glibc's iconv, Windows the system's own
// code page tables.
std::size_t AnsiByteLength(std::string_view utf8);
