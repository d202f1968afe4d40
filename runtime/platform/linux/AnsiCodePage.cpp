// SPDX-License-Identifier: MIT
#include "platform/AnsiCodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

namespace {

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

} // namespace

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
