// SPDX-License-Identifier: MIT
#include "platform/AnsiCodePage.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <utility>

namespace {

// The code point of the well-formed UTF-8 character that starts s and its byte
// length, or a length of 0 where the bytes there are not one (overlong, a
// surrogate, beyond U+10FFFF, cut short): the same rules as glibc's decoder.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (s.size() < length)
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0, 0};
    return {cp, length};
}

// Bytes of one character in code page 932: 1 or 2, and 1 for the '?' of a
// character it lacks. One character at a time: over a whole text, Windows
// gives one '?' for a run of bad bytes and two for a character beyond U+FFFF.
std::size_t Cp932Length(char32_t cp)
{
    if (cp > 0xFFFF)
        return 1;
    const wchar_t wide = static_cast<wchar_t>(cp);
    char out[2];
    BOOL usedDefault = FALSE;
    const int n = ::WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &wide, 1, out, sizeof out, nullptr, &usedDefault);
    return n <= 0 || usedDefault ? 1 : static_cast<std::size_t>(n);
}

} // namespace

std::size_t AnsiByteLength(std::string_view utf8)
{
    std::size_t total = 0;
    while (!utf8.empty()) {
        const auto [cp, length] = DecodeUtf8(utf8);
        // A malformed byte has no character at all and counts alone, as one '?'.
        total += length == 0 ? 1 : Cp932Length(cp);
        utf8.remove_prefix(std::max<std::size_t>(1, length));
    }
    return total;
}
