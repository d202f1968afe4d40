// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "AnswerPhrase.h"

namespace {

// One row: the three box texts as strings, so that a cleared box and one showing 0 stay different
// inputs, and the whole phrase expected from them.
struct PhraseCase {
    const char* name;
    const char* whole;
    const char* numerator;
    const char* denominator;
    const char* expected;
};

// The denominator is spoken before the numerator. An empty or "0" part is left out, so "0", "7",
// "-2" expects the fraction alone, and a lone 0 is said when nothing remains.
const PhraseCase kPhrases[] = {
    {"WholeAndFraction", "1", "11", "12", "答え 1 と 12 分の 11"},
    {"WholeOnly", "3", "", "", "答え 3"},
    {"FractionOnly", "", "1", "6", "答え 6 分の 1"},
    {"NothingShownIsZero", "", "", "", "答え 0"},
    {"AllZeroIsZero", "0", "0", "0", "答え 0"},
    {"ZeroOverZeroIsNoFraction", "4", "0", "0", "答え 4"},
    {"ZeroOverOneIsNoFraction", "0", "0", "1", "答え 0"},
    {"ZeroWholeIsNotRead", "0", "7", "-2", "答え -2 分の 7"},
    {"SignsStayWhereShown", "-3", "1", "-2", "答え -3 と -2 分の 1"},
    {"NegativeInBothParts", "-1", "-1", "2", "答え -1 と 2 分の -1"},
    {"ImproperFractionAsShown", "1", "3", "2", "答え 1 と 2 分の 3"},
    {"NegativeZeroTextIsShown", "-0", "", "", "答え -0"},
};

class AnswerPhraseOf : public testing::TestWithParam<PhraseCase> {};

TEST_P(AnswerPhraseOf, ReadsTheBoxesAsShown)
{
    const PhraseCase& c = GetParam();
    EXPECT_EQ(AnswerPhrase(c.whole, c.numerator, c.denominator), std::string(c.expected));
}

// The row's name becomes the test's name, so it must be unique here and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Boxes, AnswerPhraseOf, testing::ValuesIn(kPhrases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
