// SPDX-License-Identifier: MIT
#include "Convert.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "Exceptions.h"

namespace {

#ifndef _WIN32
// A conversion descriptor that closes itself.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::system_error(errno, std::generic_category(),
                                    std::string("iconv_open(") + to + ", " + from + ")");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Byte length of the well-formed UTF-8 character that starts s, or 0 where
// the bytes there are not one (overlong, a surrogate, beyond U+10FFFF, cut
// short): glibc's decoder reads one character into room for exactly one.
std::size_t Utf8SequenceLength(const Converter& toUtf32, std::string_view s)
{
    iconv(toUtf32.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(s.data());  // iconv's interface is not const-correct
    std::size_t inLeft = std::min<std::size_t>(s.size(), 4);
    char out[4];
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    iconv(toUtf32.get(), &in, &inLeft, &outPtr, &outLeft);
    return outLeft == 0 ? static_cast<std::size_t>(in - s.data()) : 0;
}
#else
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
#endif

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

#ifdef _WIN32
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
#else
std::size_t AnsiByteLength(std::string_view utf8)
{
    const Converter converter("CP932", "UTF-8");
    std::optional<Converter> toUtf32;  // only for a text with characters CP932 lacks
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
        if (!toUtf32)
            toUtf32.emplace("UTF-32LE", "UTF-8");
        const std::size_t skip = std::max<std::size_t>(1, Utf8SequenceLength(*toUtf32, {in, inLeft}));
        in += skip;
        inLeft -= skip;
        total += 1;
    }
    return total;
}
#endif
