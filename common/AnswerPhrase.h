// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The answer as a screen reader should say it, from the texts of the three
// answer boxes (UTF-8), read as they are shown: "答え", then the whole part
// when its box is neither empty nor "0", then the fraction "D 分の N" when the
// numerator box is neither empty nor "0" (a fraction of 0, such as 0 over 0 or
// 0 over 1, is no fraction), the two joined by " と ". With neither, the
// answer is 0: "答え 0". Signs stay where the boxes show them, so that what is
// heard matches what is read on the screen.
std::string AnswerPhrase(const std::string& whole, const std::string& numerator,
                         const std::string& denominator);
