// SPDX-License-Identifier: MIT
#include "ErrorText.h"

std::string ErrorReportText(std::string_view message)
{
    std::string text(message);
    // Every byte of a multibyte UTF-8 character is 0x80 or above, so a last byte
    // of 0x2E or below is always a whole single-byte character.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E)
        text += '.';
    return text;
}
