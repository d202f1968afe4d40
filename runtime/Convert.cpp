// SPDX-License-Identifier: MIT
#include "Convert.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "Exceptions.h"

namespace {

// Byte length of the well-formed UTF-8 sequence that starts s, or 0 when the
// bytes there are malformed (overlong, surrogate, beyond U+10FFFF, cut short).
std::size_t Utf8SequenceLength(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if (byte < low || byte > high)
            return 0;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

class Utf8ToCp932 {
public:
    Utf8ToCp932() : cd_(iconv_open("CP932", "UTF-8"))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::system_error(errno, std::generic_category(), "iconv_open(CP932, UTF-8)");
    }
    ~Utf8ToCp932() { iconv_close(cd_); }
    Utf8ToCp932(const Utf8ToCp932&) = delete;
    Utf8ToCp932& operator=(const Utf8ToCp932&) = delete;

    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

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

std::size_t AnsiByteLength(std::string_view utf8)
{
    Utf8ToCp932 converter;
    std::size_t total = 0;
    char* in = const_cast<char*>(utf8.data());  // iconv's interface is not const-correct
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char out[1024];
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        const std::size_t rc = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        total += sizeof out - outLeft;
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        if (errno != EILSEQ && errno != EINVAL)
            throw std::system_error(errno, std::generic_category(), "iconv");
        // A character with no CP932 form would be sent as one '?'; a malformed
        // byte has no character at all and counts alone, as one '?' too.
        const std::size_t skip = std::max<std::size_t>(1, Utf8SequenceLength({in, inLeft}));
        in += skip;
        inLeft -= skip;
        total += 1;
    }
    return total;
}
