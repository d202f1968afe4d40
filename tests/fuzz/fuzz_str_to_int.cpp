// SPDX-License-Identifier: MIT
// StrToInt on arbitrary bytes, against a grammar written out here on its own:
// leading blanks, then a sign and decimal digits, or '$' and hexadecimal digits
// of which at most 8 are significant, and nothing after.

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Convert.h"
#include "Exceptions.h"

namespace {

[[noreturn]] void Finding(const char* what, std::string_view text)
{
    std::fprintf(stderr, "FINDING: %s (input of %zu bytes)\n", what, text.size());
    std::abort();
}

int DigitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v;
}

// The value the text spells, or nothing when it spells no 32-bit integer.
std::optional<std::int32_t> Grammar(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i == s.size())
        return std::nullopt;
    const bool hex = s[i] == '$';
    bool negative = false;
    if (hex) {
        ++i;
    } else if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    const int base = hex ? 16 : 10;
    if (i == s.size())
        return std::nullopt;
    // Magnitudes saturate just past 2^32, which is out of range either way.
    std::uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i], base);
        if (d < 0)
            return std::nullopt;
        magnitude = magnitude * base + d;
        if (magnitude > (std::uint64_t{1} << 33))
            magnitude = std::uint64_t{1} << 33;
    }
    if (hex) {
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }
    if (negative) {
        if (magnitude > 0x80000000u)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > 0x7FFFFFFFu)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

// Byte length of the well-formed UTF-8 character at the front of s, or 0.
std::size_t CharLength(std::string_view s)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(0);
    if (lead < 0x80)
        return 1;
    std::size_t n;
    std::uint32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        n = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n)
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (b(k) & 0x3F);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Shift-JIS (CP932) length, one character at a time: a character with no CP932
// form, and every byte that is not part of a well-formed character, counts 1.
std::size_t Cp932Length(std::string_view s)
{
    static const iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        Finding("no CP932 converter", s);
    std::size_t total = 0;
    while (!s.empty()) {
        const std::size_t n = CharLength(s);
        if (n == 0) {
            total += 1;
            s.remove_prefix(1);
            continue;
        }
        char in[4], out[8];
        std::string_view(s.data(), n).copy(in, n);
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = n, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            total += 1;
        else
            total += sizeof out - outLeft;
        s.remove_prefix(n);
    }
    return total;
}

std::string ExpectedMessage(std::string_view text)
{
    // The message puts 23 Shift-JIS bytes around the text; from 4097 bytes the
    // formatter's notice replaces it. Every character is at most as long in
    // Shift-JIS as in UTF-8, so a shorter text never needs counting.
    if (text.size() + 23 >= 4097 && Cp932Length(text) + 23 >= 4097)
        return "結果が 4096 文字以上あります";
    return "'" + std::string(text) + "' は整数ではありません";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Grammar(text);
    std::int32_t value;
    try {
        value = StrToInt(text);
    } catch (const EConvertError& e) {
        if (expected)
            Finding("rejected a text the grammar accepts", text);
        if (e.Message() != ExpectedMessage(text))
            Finding("wrong message", text);
        return 0;
    }
    if (!expected)
        Finding("accepted a text the grammar rejects", text);
    if (value != *expected)
        Finding("wrong value", text);
    const std::string printed = IntToStr(value);
    // Plain decimal: an optional '-', then digits with no leading zero.
    const std::string_view digits = std::string_view(printed).substr(value < 0 ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (digits.size() > 1 && digits[0] == '0') || (value < 0) != (printed[0] == '-'))
        Finding("IntToStr printed no plain decimal", text);
    if (StrToInt(printed) != value)
        Finding("IntToStr's text reads back as another value", text);
    return 0;
}
