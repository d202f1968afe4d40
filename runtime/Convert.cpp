// SPDX-License-Identifier: MIT
#include "Convert.h"

#include <bit>
#include <charconv>
#include <string>
#include <utility>

#include "Exceptions.h"
#include "platform/AnsiCodePage.h"

namespace {

[[noreturn]] void Reject(std::string_view text)
{
    std::string message = "'" + std::string(text) + "' は整数ではありません";
    // The platform formats its messages in a 4096-byte buffer of the ANSI code
    // page; one that would need more is replaced by the formatter's own notice.
    if (AnsiByteLength(message) >= 4097)
        message = "結果が 4096 文字以上あります";
    throw EConvertError(std::move(message));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::int32_t StrToInt(std::string_view text)
{
    std::string_view s = text;
    const std::size_t start = s.find_first_not_of(' ');
    if (start == std::string_view::npos)
        Reject(text);
    s.remove_prefix(start);

    const char* const end = s.data() + s.size();
    std::int32_t value = 0;
    std::from_chars_result parsed;
    if (s[0] == '$') {
        // A hexadecimal digit must follow at once: no blank, no sign.
        if (s.size() < 2 || !IsHexDigit(s[1]))
            Reject(text);
        // Unsigned, so that up to 8 significant digits fit and a ninth is out of
        // range; the 32 bits are then taken as they stand ($FFFFFFFF is -1).
        std::uint32_t bits = 0;
        parsed = std::from_chars(s.data() + 1, end, bits, 16);
        value = std::bit_cast<std::int32_t>(bits);
    } else {
        // The sign must be followed at once by a digit. from_chars reads a '-'
        // itself (so the most negative value parses) but not a '+'.
        const std::size_t sign = (s[0] == '+' || s[0] == '-') ? 1 : 0;
        if (s.size() <= sign || !IsDigit(s[sign]))
            Reject(text);
        parsed = std::from_chars(s[0] == '+' ? s.data() + 1 : s.data(), end, value);
    }
    if (parsed.ec != std::errc() || parsed.ptr != end)
        Reject(text);
    return value;
}

std::string IntToStr(std::int32_t value)
{
    return std::to_string(value);
}
