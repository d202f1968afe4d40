// SPDX-License-Identifier: MIT
#include "AnswerPhrase.h"

namespace {

// Works on the texts alone, without parsing numbers: only an exact "0" or an empty box counts as
// nothing.
bool Shown(const std::string& box) { return !box.empty() && box != "0"; }

} // namespace

std::string AnswerPhrase(const std::string& whole, const std::string& numerator,
                         const std::string& denominator)
{
    std::string phrase = "答え";
    const bool hasWhole = Shown(whole);
    const bool hasFraction = Shown(numerator);
    if (hasWhole)
        phrase += " " + whole;
    if (hasWhole && hasFraction)
        phrase += " と";
    // The denominator is not tested: 1, 2 and 3 give "答え 1 と 3 分の 2".
    if (hasFraction)
        phrase += " " + denominator + " 分の " + numerator;
    if (!hasWhole && !hasFraction)
        phrase += " 0";
    return phrase;
}
