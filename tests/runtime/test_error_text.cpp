// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "ErrorText.h"

namespace {

// The message goes in as raised, and shown is the complete text expected back, not just the added
// ending.
struct ErrorTextCase {
    const char* name;
    const char* message;
    const char* shown;
};

// The last character decides. Single-byte characters up to the full stop (0x2E) are left alone,
// such as the comma at 0x2C; the slash at 0x2F is the first to get one. Multi-byte endings get one
// too, even the ideographic full stop. An empty message has no last character and stays empty.
const ErrorTextCase kErrorTexts[] = {
    {"EmptyStaysEmpty", "", ""},
    {"LetterGetsFullStop", "abc", "abc."},
    {"JapaneseEndingGetsFullStop", "0 による除算", "0 による除算."},
    {"HalfWidthKatakanaGetsFullStop", "整数のｵｰﾊﾞｰﾌﾛｰ", "整数のｵｰﾊﾞｰﾌﾛｰ."},
    {"IdeographicFullStopGetsFullStop", "終わり。", "終わり。."},
    {"FullStopIsKept", "done.", "done."},
    {"SlashJustAboveFullStopGetsOne", "a/", "a/."},
    {"QuestionMarkGetsFullStop", "what?", "what?."},
    {"ExclamationMarkIsKept", "wow!", "wow!"},
    {"CommaIsKept", "list,", "list,"},
    {"TrailingBlankIsKept", "blank ", "blank "},
    {"ControlCharacterIsKept", "line\n", "line\n"},
};

class ErrorText : public testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorText, AppendsFullStopUnlessEndingInLowSingleByteCharacter)
{
    EXPECT_EQ(ErrorReportText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(ErrorReport, ErrorText, testing::ValuesIn(kErrorTexts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
