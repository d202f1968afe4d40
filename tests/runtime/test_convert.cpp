// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Convert.h"
#include "Exceptions.h"
#include "Int32Limits.h"
#include "platform/AnsiCodePage.h"

namespace {

// The count is of pieces, not bytes: Repeat("あ", 2036) gives 6108 bytes of UTF-8, which stand for
// 4072 bytes of Shift-JIS. The long-text cases below rely on that difference.
std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Builds the exact message expected in EConvertError: the rejected text whole, blanks included,
// between single quotes, then a fixed ending. For "1 " the trailing blank stays inside the quotes,
// so a parser that trimmed its input before reporting it would fail the comparison.
std::string NotAnIntegerMessage(const std::string& text)
{
    return "'" + text + "' は整数ではありません";
}

// Expected in place of NotAnIntegerMessage once that message would reach 4097 Shift-JIS bytes.
const std::string kTooLongMessage = "結果が 4096 文字以上あります";

// --- accepted texts -------------------------------------------------------

struct AcceptedCase {
    // Ends up in the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P.
    // Googletest needs such names to be unique within the table and free of blanks and
    // punctuation; the same holds for the other tables here.
    const char* name;
    const char* text;
    std::int32_t value;
};

// Together these fix the accepted grammar: optional leading blanks, then either an optional sign
// with decimal digits or a dollar sign with hex digits. Hex is read as a 32-bit pattern, so
// $80000000 is kMin and $FFFFFFFF is -1, whereas decimal has to lie within the signed range.
// Leading zeros are free in both: nine zeros before FFFFFFFF still leave eight significant digits.
const AcceptedCase kAccepted[] = {
    {"Zero", "0", 0},
    {"Decimal", "123", 123},
    {"LeadingBlanksSkipped", "   42", 42},
    {"PlusSign", "+7", 7},
    {"MinusSign", "-7", -7},
    {"MinusZeroIsZero", "-0", 0},
    {"PlusZero", "+0", 0},
    {"LeadingZeros", "007", 7},
    {"Max", "2147483647", kMax},
    {"Min", "-2147483648", kMin},
    {"MinWithManyLeadingZeros", "-000000000002147483648", kMin},
    {"BlanksThenSign", "  -5", -5},
    {"HexZero", "$0", 0},
    {"HexUpperCase", "$7FFFFFFF", kMax},
    {"HexHighBitIsNegative", "$80000000", kMin},
    {"HexAllBitsIsMinusOne", "$FFFFFFFF", -1},
    {"HexLowerCase", "$ffffffff", -1},
    {"HexMixedCase", "$aB", 171},
    {"HexLeadingZerosAreNotSignificant", "$000000000FFFFFFFF", -1},
    {"BlanksThenHex", "  $10", 16},
    // The ends of each digit class, as the first digit too.
    {"NineAlone", "9", 9},
    {"MinusNine", "-9", -9},
    {"PlusNine", "+9", 9},
    {"HexAAlone", "$A", 10},
    {"HexLowerAAlone", "$a", 10},
    {"HexFAlone", "$F", 15},
    {"HexLowerF", "$f", 15},
    {"HexNine", "$9", 9},
};

class StrToIntAccepts : public testing::TestWithParam<AcceptedCase> {};

// No exception is caught here, so a text that StrToInt rejects fails its case through googletest's
// own handler.
TEST_P(StrToIntAccepts, TheValueTheTextSpells)
{
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Convert, StrToIntAccepts, testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

// --- rejected texts -------------------------------------------------------

struct RejectedCase {
    const char* name;
    const char* text;
};

const RejectedCase kRejected[] = {
    {"Empty", ""},
    {"BlanksOnly", "   "},
    {"LonePlus", "+"},
    {"LoneMinus", "-"},
    {"LoneDollar", "$"},
    {"BlanksAndLoneDollar", "  $"},
    {"BlankAfterSign", "- 1"},
    {"DoubleSign", "--1"},
    {"PlusMinus", "+-1"},
    {"SignBeforeDollar", "-$1"},
    {"PlusBeforeDollar", "+$1"},
    {"SignAfterDollar", "$-1"},
    {"BlankAfterDollar", "$ 1"},
    {"TrailingBlank", "1 "},
    {"HexTrailingBlank", "$1 "},
    {"LetterAfterDigits", "12a"},
    {"DecimalPoint", "1.5"},
    {"Exponent", "1e3"},
    {"Grouping", "1,000"},
    {"Letters", "abc"},
    {"CHexPrefix", "0x10"},
    {"NonHexDigit", "$1G"},
    {"LeadingTab", "\t1"},
    {"TrailingTab", "1\t"},
    {"LeadingNewline", "\n1"},
    {"LeadingFullWidthSpace", "\u30001"},
    {"TrailingFullWidthSpace", "1\u3000"},
    {"FullWidthDigits", "１２"},
    {"FullWidthMinus", "－1"},
    {"PastMax", "2147483648"},
    {"PastMin", "-2147483649"},
    {"FarPastMax", "99999999999999999999"},
    {"NineSignificantHexDigits", "$100000000"},
    // The characters next to each digit class.
    {"SlashBeforeZero", "/"},
    {"ColonAfterNine", ":"},
    {"MinusColon", "-:"},
    {"DigitThenColon", "1:"},
    {"HexAtBeforeA", "$@"},
    {"HexGAfterF", "$G"},
    {"HexBacktickBeforeLowerA", "$`"},
    {"HexLowerGAfterLowerF", "$g"},
    {"HexColon", "$:"},
    {"HexSlash", "$/"},
};

class StrToIntRejects : public testing::TestWithParam<RejectedCase> {};

TEST_P(StrToIntRejects, WithTheWholeTextInTheMessage)
{
    const std::string text = GetParam().text;
    try {
        const std::int32_t value = StrToInt(text);
        // Without this a wrongly accepted text would pass unnoticed, because the comparison below
        // runs only when something is thrown.
        ADD_FAILURE() << "accepted as " << value;
    } catch (const EConvertError& e) {
        // Compares the whole message, which shows that the text is reported as given and not as
        // far as parsing got.
        EXPECT_EQ(e.Message(), NotAnIntegerMessage(text));
    }
}

INSTANTIATE_TEST_SUITE_P(Convert, StrToIntRejects, testing::ValuesIn(kRejected),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the message of a long rejected text ----------------------------------
// The message has 23 Shift-JIS bytes around the text; at 4097 bytes or more,
// that is a text of 4074 bytes or more, the notice replaces it.

struct LongTextCase {
    // Owned strings, unlike the const char* of the tables above: Repeat returns temporaries, and a
    // pointer into one would dangle once the table is built.
    std::string name;
    std::string text;
    bool tooLong;
};

// Cases come in pairs on both sides of the limit: 4073 + 23 = 4096 bytes keeps the message, 4074 +
// 23 = 4097 gets the notice. Kanji reach 4073 as 2036 * 2 + 1. The 4000 blanks with 74 letters
// show that skipped blanks count too, and in the case of 4072 letters and one kanji it is the
// second byte of the last character that passes the limit.
const std::vector<LongTextCase> kLongTexts = {
    {"Ascii4073BytesKeepsMessage", Repeat("x", 4073), false},
    {"Ascii4074BytesGetsNotice", Repeat("x", 4074), true},
    {"LeadingBlanksCount", Repeat(" ", 4000) + Repeat("x", 74), true},
    // Two Shift-JIS bytes each, three in UTF-8.
    {"Kanji4073BytesKeepsMessage", Repeat("あ", 2036) + "x", false},
    {"Kanji4074BytesGetsNotice", Repeat("あ", 2037), true},
    {"FinalKanjiCrossesTheLimit", Repeat("x", 4072) + "あ", true},
    // One Shift-JIS byte each, three in UTF-8.
    {"HalfWidthKatakana4073KeepsMessage", Repeat("ｱ", 4073), false},
    {"HalfWidthKatakana4074GetsNotice", Repeat("ｱ", 4074), true},
    // No CP932 form: one byte each, as the '?' that replaces it.
    {"Unmappable4073KeepsMessage", Repeat("é", 4073), false},
    {"Unmappable4074GetsNotice", Repeat("é", 4074), true},
};

class StrToIntLongText : public testing::TestWithParam<LongTextCase> {};

// All the texts are invalid integers, so StrToInt has to throw whichever message is due; tooLong
// decides between the two.
TEST_P(StrToIntLongText, NoticeReplacesMessageFrom4097ShiftJisBytes)
{
    const LongTextCase& c = GetParam();
    try {
        StrToInt(c.text);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), c.tooLong ? kTooLongMessage : NotAnIntegerMessage(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(Convert, StrToIntLongText, testing::ValuesIn(kLongTexts),
                         [](const auto& info) { return info.param.name; });

// --- Shift-JIS byte length ------------------------------------------------

struct ByteLengthCase {
    std::string name;
    std::string utf8;
    std::size_t bytes;
};

// A \x escape takes in as many hex digits as follow it, so a letter from A to F after one must be
// written as an escape too, as in "\xC2\x41"; the x in "\xE3\x81x" is no hex digit and ends the
// escape by itself. The last case adds up to 1000 * 2 + 1 = 2001 bytes.
const std::vector<ByteLengthCase> kByteLengths = {
    {"Empty", "", 0},
    {"Ascii", "abc", 3},
    {"Hiragana", "あい", 4},
    {"HalfWidthKatakana", "ｵｰﾊﾞｰﾌﾛｰ", 8},
    {"NecSpecialCharacter", "①", 2},
    {"IbmExtensionKanji", "髙", 2},
    {"YenSign", "¥", 1},
    {"UnmappableLatin", "é", 1},
    {"UnmappableEmoji", "😀", 1},
    {"Mixed", "a😀あｱ", 5},
    {"InvalidByte", "\xFF", 1},
    {"CutShortSequence", "\xE3\x81", 2},
    {"EncodedSurrogate", "\xED\xA0\x80", 3},
    {"OverlongSlash", "\xC0\xAF", 2},
    {"InvalidBetweenValid", "あ\xFFあ", 5},
    // Each lead-byte range of UTF-8 at its ends: a character with no CP932 form
    // counts as one byte, each byte of a malformed sequence as one.
    {"LoneContinuationByte", "\x80", 1},
    {"OverlongTwoByteLead", "\xC1\xBF", 2},
    {"LowestTwoByte", "\xC2\x80", 1},
    {"HighestTwoByte", "\xDF\xBF", 1},
    {"TwoByteWithBadSecond", "\xC2\x41", 2},
    {"OverlongThreeByte", "\xE0\x9F\xBF", 3},
    {"LowestThreeByte", "\xE0\xA0\x80", 1},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", 1},
    {"LastSurrogate", "\xED\xBF\xBF", 3},
    {"FirstAfterSurrogatesIsCp932UserDefined", "\xEE\x80\x80", 2},
    {"HighestThreeByte", "\xEF\xBF\xBF", 1},
    {"ThreeByteWithBadThird", "\xE3\x81\x41", 3},
    {"OverlongFourByte", "\xF0\x8F\xBF\xBF", 4},
    {"LowestFourByte", "\xF0\x90\x80\x80", 1},
    {"HighestCodePoint", "\xF4\x8F\xBF\xBF", 1},
    {"BeyondHighestCodePoint", "\xF4\x90\x80\x80", 4},
    {"LeadBeyondF4", "\xF5\x80\x80\x80", 4},
    {"FourByteCutShort", "\xF0\x9F\x98", 3},
    {"CutShortBeforeAscii", "\xE3\x81x", 3},
    {"MoreThanOneBufferFull", Repeat("あ", 1000) + "é", 2001},
};

class AnsiLength : public testing::TestWithParam<ByteLengthCase> {};

// This length is what the limit on StrToInt's message is measured in, so a wrong count for some
// kind of character would move the point where the notice appears.
TEST_P(AnsiLength, CountsCp932Bytes)
{
    EXPECT_EQ(AnsiByteLength(GetParam().utf8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Convert, AnsiLength, testing::ValuesIn(kByteLengths),
                         [](const auto& info) { return info.param.name; });

// --- integer to text ------------------------------------------------------

struct IntToStrCase {
    const char* name;
    std::int32_t value;
    const char* text;
};

const IntToStrCase kIntToStr[] = {
    {"Zero", 0, "0"},
    {"Positive", 42, "42"},
    {"Negative", -42, "-42"},
    {"NoGrouping", 1000000, "1000000"},
    {"Max", kMax, "2147483647"},
    {"MinInFull", kMin, "-2147483648"},
};

class IntToStrGives : public testing::TestWithParam<IntToStrCase> {};

TEST_P(IntToStrGives, PlainDecimalThatReadsBack)
{
    EXPECT_EQ(IntToStr(GetParam().value), GetParam().text);
    // The round trip matters most for kMin: its digits, 2147483648, are one more than kMax, so
    // StrToInt has to take the sign into account before judging the range.
    EXPECT_EQ(StrToInt(IntToStr(GetParam().value)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Convert, IntToStrGives, testing::ValuesIn(kIntToStr),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
