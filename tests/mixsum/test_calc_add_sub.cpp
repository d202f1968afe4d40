// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <ostream>
#include <sstream>
#include <random>
#include <string>
#include <variant>

#include "CalcAddSub.h"
#include "ExactFraction.h"
#include "Exceptions.h"
#include "Gcd.h"

namespace {

using namespace exactfraction;

// Passed as the last argument of CalcAddSub. The row AnyOtherOperatorSubtracts shows that 1 is not
// special: 2 subtracts as well.
constexpr std::int32_t kAdd = 0;
constexpr std::int32_t kSub = 1;

struct Overflows {};

// One row of the table: f op b, with either the exact parts expected or the Overflows tag. The
// name becomes part of the test's name.
struct SumCase {
    const char* name;
    Mixed f;
    std::int32_t op;
    Mixed b;
    std::variant<Mixed, Overflows> answer;
};

// Rows differ in where carry, borrow and overflow happen. 3 1/4 - 1 1/2 has 1/4 - 2/4 = -1/4, so
// one whole is borrowed and 1 3/4 remains. 1/65536 + 1/131072 must work over 131072, because the
// product of the denominators, 2^33, would not fit; 65536 and 65537 share no factor, so their
// common denominator does overflow. A denominator of kMin overflows because its positive
// counterpart is 2147483648.
const SumCase kSums[] = {
    {"OneTwoThirdsPlusOneQuarter", {1, 2, 3}, kAdd, {0, 1, 4}, Mixed{1, 11, 12}},
    {"HalvesCarryToWholeAndZeroOverOne", {0, 1, 2}, kAdd, {0, 1, 2}, Mixed{1, 0, 1}},
    {"LikeDenominatorsCarryAndReduce", {0, 3, 4}, kAdd, {0, 3, 4}, Mixed{1, 1, 2}},
    {"UnlikeDenominatorsCarry", {0, 5, 6}, kAdd, {0, 3, 4}, Mixed{1, 7, 12}},
    {"UnlikeDenominatorsNoCarry", {0, 1, 6}, kAdd, {0, 1, 4}, Mixed{0, 5, 12}},
    {"WholesOverOne", {2, 0, 1}, kAdd, {3, 0, 1}, Mixed{5, 0, 1}},
    {"DefaultOperands", {0, 0, 1}, kAdd, {0, 0, 1}, Mixed{0, 0, 1}},
    {"ImproperSumCarriesOnlyOnce", {0, 5, 4}, kAdd, {0, 5, 4}, Mixed{1, 3, 2}},
    {"TwoZeroDenominatorsGiveNoFraction", {0, 1, 0}, kAdd, {0, 1, 0}, Mixed{0, 0, 0}},
    {"ZeroDenominatorNumeratorIsNotAdded", {1, 1, 0}, kAdd, {1, 1, 3}, Mixed{2, 1, 3}},
    {"PowersOfTwoShareTheLargerDenominator", {0, 1, 65536}, kAdd, {0, 1, 131072}, Mixed{0, 3, 131072}},
    {"SubtractWithoutBorrow", {3, 1, 2}, kSub, {1, 1, 4}, Mixed{2, 1, 4}},
    {"SubtractUnlikeWithBorrow", {3, 1, 4}, kSub, {1, 1, 2}, Mixed{1, 3, 4}},
    {"SubtractEqualFractions", {2, 1, 3}, kSub, {1, 1, 3}, Mixed{1, 0, 1}},
    {"SubtractEqualFractionsOverUnlikeDenominators", {2, 1, 2}, kSub, {1, 2, 4}, Mixed{1, 0, 1}},
    {"SubtractLikeWithBorrow", {2, 1, 3}, kSub, {1, 2, 3}, Mixed{0, 2, 3}},
    {"WholeMinusFractionBorrows", {3, 1, 0}, kSub, {1, 1, 4}, Mixed{1, 3, 4}},
    {"WholeMinusZeroFractionBorrowsAWholeOne", {3, 1, 0}, kSub, {1, 0, 4}, Mixed{1, 1, 1}},
    {"ZeroDenominatorNumeratorIsNotSubtracted", {3, 1, 4}, kSub, {1, 1, 0}, Mixed{2, 1, 4}},
    {"DifferenceOfWholesGivesNoFraction", {5, 2, 0}, kSub, {1, 1, 0}, Mixed{4, 0, 0}},
    {"NegativeWholeDifference", {1, 0, 1}, kSub, {2, 0, 1}, Mixed{-1, 0, 1}},
    {"BelowZeroKeepsPositiveFraction", {1, 1, 3}, kSub, {1, 1, 2}, Mixed{-1, 5, 6}},
    {"NegativeNumeratorReducedWhenGcdIsPositive", {0, -4, 6}, kSub, {0, 0, 0}, Mixed{0, -2, 3}},
    {"NegativeNumeratorKeptWhenGcdIsNegative", {0, -6, 4}, kSub, {0, 0, 0}, Mixed{0, -6, 4}},
    {"AnyOtherOperatorSubtracts", {3, 1, 2}, 2, {1, 1, 4}, Mixed{2, 1, 4}},
    // n/-d is read as -n/d.
    {"NegativeDenominatorUnlike", {1, 1, -2}, kAdd, {0, 1, 3}, Mixed{1, -1, 6}},
    {"NegativeDenominatorsEqual", {0, 1, -3}, kAdd, {0, 1, -3}, Mixed{0, -2, 3}},
    {"BothSignsNegativeIsPositive", {0, -1, -2}, kAdd, {0, 1, 2}, Mixed{1, 0, 1}},
    {"SubtractNegativeDenominator", {0, 1, 4}, kSub, {0, 1, -2}, Mixed{0, 3, 4}},
    {"WholeMinusNegativeDenominator", {2, 5, 0}, kSub, {0, 1, -4}, Mixed{1, 5, 4}},
    {"MinNumeratorOverMinusOneDenominator", {0, kMin, 0}, kAdd, {0, 0, -1}, Mixed{0, 0, 1}},
    // Nothing wraps.
    {"WholeSumOverflows", {kMax, 0, 1}, kAdd, {1, 0, 1}, Overflows{}},
    {"WholeDifferenceOverflows", {kMin, 0, 1}, kSub, {1, 0, 1}, Overflows{}},
    {"CarryOverflows", {kMax, 1, 2}, kAdd, {0, 1, 2}, Overflows{}},
    {"BorrowOverflows", {kMin, 1, 3}, kSub, {0, 2, 3}, Overflows{}},
    {"NumeratorSumOverflows", {0, kMax, 2}, kAdd, {0, 1, 2}, Overflows{}},
    {"ScaledNumeratorOverflows", {0, kMax, 2}, kAdd, {0, 1, 3}, Overflows{}},
    {"CommonDenominatorOverflows", {0, 1, 65536}, kSub, {0, 1, 65537}, Overflows{}},
    {"NegatingMinDenominatorOverflows", {0, 1, kMin}, kAdd, {0, 0, 1}, Overflows{}},
};

class CalcAddSubGives : public testing::TestWithParam<SumCase> {};

TEST_P(CalcAddSubGives, TheAnswerOrOverflow)
{
    const SumCase& c = GetParam();
    // Deferring the call lets EXPECT_THROW evaluate it and catch what it throws; called earlier,
    // the exception would escape the check.
    auto calc = [&] {
        const auto [W, N, D] = CalcAddSub(c.f.whole, c.f.num, c.f.den, c.b.whole, c.b.num, c.b.den, c.op);
        return Mixed{W, N, D};
    };
    // A null result means the variant holds Overflows.
    if (const auto* answer = std::get_if<Mixed>(&c.answer))
        EXPECT_EQ(calc(), *answer);
    else
        EXPECT_THROW(calc(), EIntOverflow);
}

INSTANTIATE_TEST_SUITE_P(Mixsum, CalcAddSubGives, testing::ValuesIn(kSums),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the answer as shown: both parts carry its sign ------------------------

struct SignedCase {
    const char* name;
    Mixed answer;
    Mixed shown;
};

// Opposite signs are folded by moving wholes into the fraction: -3 1/4 is -11/4, shown as -2 and
// -3/4, and 2 -9/4 is -1/4 with no whole left. Where the signs agree or one part is zero nothing
// changes, so 1 3/2 stays improper and -6/4 stays unreduced. A denominator of 0 also leaves the
// parts alone.
const SignedCase kSigned[] = {
    {"NegativeWholeWithPositiveFraction", {-1, 5, 6}, {0, -1, 6}},
    {"PositiveWholeWithNegativeFraction", {1, -1, 6}, {0, 5, 6}},
    {"FoldsAcrossSeveralWholes", {-3, 1, 4}, {-2, -3, 4}},
    {"ImproperMixedSignsFoldToAWhole", {1, -3, 1}, {-2, 0, 1}},
    {"ImproperMixedSignsFoldToProper", {2, -9, 4}, {0, -1, 4}},
    {"AgreeingSignsStayImproper", {1, 3, 2}, {1, 3, 2}},
    {"NegativeNumeratorAloneStays", {0, -6, 4}, {0, -6, 4}},
    {"NegativeWholeAloneStays", {-1, 0, 1}, {-1, 0, 1}},
    {"BothNegativeStay", {-1, -1, 2}, {-1, -1, 2}},
    {"NoFractionStays", {-4, 3, 0}, {-4, 3, 0}},
    {"ExtremesFit", {kMin, kMax, 1}, {-1, 0, 1}},
    {"ExtremesOverLargeDenominatorFit", {kMax, kMin, kMax}, {kMax - 2, kMax - 1, kMax}},
};

class SignedAnswerShows : public testing::TestWithParam<SignedCase> {};

TEST_P(SignedAnswerShows, BothPartsWithTheAnswersSign)
{
    // Only the three parts of the answer go in; the operands and the operator play no role in
    // choosing the sign.
    const SignedCase& c = GetParam();
    const auto [W, N, D] = SignedAnswer(c.answer.whole, c.answer.num, c.answer.den);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ((Mixed{W, N, D}), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Mixsum, SignedAnswerShows, testing::ValuesIn(kSigned),
                         [](const auto& info) { return std::string(info.param.name); });

// --- property: every answer has the exact value ---------------------------

// The value of whole num/den; a denominator of 0 means there is no fraction.
Fraction ValueOf(const Mixed& m)
{
    // The numerator is ignored here, matching table rows such as 1 1/0 + 1 1/3 = 2 1/3. It also
    // keeps a zero denominator away from Reduced.
    if (m.den == 0)
        return {m.whole, 1};
    return Reduced(Int128{m.whole} * m.den + m.num, m.den);
}

// Takes each random pair through both steps, CalcAddSub and then SignedAnswer. The first result is
// compared by value with an exact fraction, and the second is checked against the first, so a
// failure tells which step went wrong.
TEST(CalcAddSubProperty, EveryAnswerIsExactReducedWhereTheRuleReducesAndShownWithOneSign)
{
    std::mt19937 rng(20240611);
    for (int i = 0; i < 200000; ++i) {
        // The elements of a braced list are evaluated left to right, so whole, num and den are
        // drawn in that order and the seed fixes which part gets which number.
        const Mixed f{Operand(rng), Operand(rng), Operand(rng)};
        Mixed b{Operand(rng), Operand(rng), Operand(rng)};
        // Two independent draws would seldom give equal denominators, so about a quarter of the
        // pairs are made to share one.
        if (rng() % 4 == 0)
            b.den = f.den;  // like denominators take cases of their own
        const std::int32_t op = static_cast<std::int32_t>(rng() % 2);
        // Called only in failure messages, so the text is not built for each of the 200000 passing
        // pairs.
        auto operands = [&] {
            std::ostringstream os;
            os << f << (op == kAdd ? " + " : " - ") << b;
            return os.str();
        };
        try {
            const auto [W, N, D] = CalcAddSub(f.whole, f.num, f.den, b.whole, b.num, b.den, op);
            const Fraction x = ValueOf(f), y = ValueOf(b);
            // Computed from the reduced values of both operands, independently of the carry and
            // borrow rules. For 1/2 - 1/3 it is (3 - 2)/6 = 1/6.
            const Fraction exact = op == kAdd ? Reduced(x.p * y.q + y.p * x.q, x.q * y.q)
                                              : Reduced(x.p * y.q - y.p * x.q, x.q * y.q);
            // Compares values, not parts, so an improper or unreduced answer passes here; its form
            // is judged by the checks that follow.
            ASSERT_EQ(ValueOf({W, N, D}), exact) << operands() << " gave " << Mixed{W, N, D};
            const auto [IntA, BunsiA, BunboA] = SignedAnswer(W, N, D);
            const char* problem = SignedFormProblem({W, N, D}, {IntA, BunsiA, BunboA});
            // A null pointer means no problem was found. The message, including problem itself, is
            // streamed only when the assertion fails, and then the pointer is not null.
            ASSERT_EQ(problem, nullptr) << operands() << " gave " << Mixed{W, N, D} << ", shown as "
                                        << Mixed{IntA, BunsiA, BunboA} << ": " << problem;
            // A common divisor is left in only where the signed Gcd comes out
            // negative, which the rule does not divide by.
            if (D > 0 && std::gcd(std::int64_t{N}, std::int64_t{D}) > 1) {
                ASSERT_LT(Gcd(N, D), 0) << operands() << " left unreduced: " << Mixed{W, N, D};
            }
        } catch (const EIntOverflow&) {
            // When both operands have parts within ±1000, sums and common denominators stay in the
            // low millions, so an overflow there is a failure. For larger operands it is an
            // accepted answer and the loop goes on.
            ASSERT_FALSE(IsSmall(f, 1000) && IsSmall(b, 1000)) << operands() << " overflowed";
        } catch (const Exception& e) {
            // Other exceptions of this family are not an allowed outcome, whatever the operands;
            // the message names the pair that raised one.
            FAIL() << operands() << " raised " << e.what();
        }
    }
}

}  // namespace
