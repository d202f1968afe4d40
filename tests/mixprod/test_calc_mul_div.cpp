// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <variant>

#include "CalcMulDiv.h"
#include "ExactFraction.h"
#include "Exceptions.h"

namespace {

using namespace exactfraction;

// The codes handed to CalcMulDiv as its operator. The property test draws rng() % 2 and treats the
// result as one of these, so they must stay 0 and 1.
constexpr std::int32_t kMul = 0;
constexpr std::int32_t kDiv = 1;

// The error a case expects: DivByZero stands for a caught EDivByZero, Overflow for a caught
// EIntOverflow.
enum class Fails { DivByZero, Overflow };

struct ProductCase {
    const char* name;
    Mixed f;
    std::int32_t act;
    Mixed b;
    // The alternative held picks the check: a Mixed is compared with the outputs, a Fails with the
    // exception raised.
    std::variant<Mixed, Fails> answer;
};

// What the outputs held before the call.
const Mixed kUntouched{111, 222, 333};

void Calc(const Mixed& f, std::int32_t act, const Mixed& b, Mixed& answer)
{
    CalcMulDiv(f.whole, f.num, f.den, act, b.whole, b.num, b.den, answer.whole, answer.num, answer.den);
}

Mixed Calc(const Mixed& f, std::int32_t act, const Mixed& b)
{
    // Starting from the sentinel makes a call that writes nothing visible: operator 2 gives back
    // 111, 222, 333.
    Mixed answer = kUntouched;
    Calc(f, act, b, answer);
    return answer;
}

// Operands and answers are whole, numerator, denominator. In the first case 1 1/2 is 3/2 and 2 1/3
// is 7/3; their product 21/6 reduces to 7/2, which is 3 1/2. Names become test names, so they must
// be unique and hold only letters, digits or underscores.
const ProductCase kProducts[] = {
    {"FractionTimesFraction", {1, 1, 2}, kMul, {2, 1, 3}, Mixed{3, 1, 2}},
    {"ProductIsWholeGivesZeroZero", {0, 1, 2}, kMul, {0, 2, 1}, Mixed{1, 0, 0}},
    {"ProperProductReduced", {0, 2, 3}, kMul, {0, 3, 4}, Mixed{0, 1, 2}},
    {"PlainTimesPlain", {2, 0, 0}, kMul, {3, 0, 0}, Mixed{6, 0, 0}},
    {"ZeroDenominatorMakesOperandPlain", {2, 1, 0}, kMul, {3, 0, 0}, Mixed{6, 0, 0}},
    {"ZeroTimesZero", {0, 0, 0}, kMul, {0, 0, 0}, Mixed{0, 0, 0}},
    {"PlainTimesFraction", {2, 0, 0}, kMul, {0, 1, 3}, Mixed{0, 2, 3}},
    {"FractionTimesPlain", {0, 1, 2}, kMul, {3, 0, 0}, Mixed{1, 1, 2}},
    {"ProductZeroComesOutZeroOverOne", {1, 1, 2}, kMul, {0, 0, 5}, Mixed{0, 0, 1}},
    {"FractionOverFractionWhole", {1, 1, 2}, kDiv, {0, 3, 4}, Mixed{2, 0, 0}},
    {"FractionOverFraction", {0, 1, 2}, kDiv, {0, 1, 3}, Mixed{1, 1, 2}},
    {"PlainOverPlain", {6, 0, 0}, kDiv, {4, 0, 0}, Mixed{1, 1, 2}},
    {"FractionOverPlain", {0, 1, 2}, kDiv, {3, 0, 0}, Mixed{0, 1, 6}},
    {"PlainOverFraction", {3, 0, 0}, kDiv, {0, 1, 2}, Mixed{6, 0, 0}},
    {"NegativeNumeratorSignMovesToDenominator", {0, -1, 2}, kMul, {0, 1, 3}, Mixed{0, 1, -6}},
    {"NegativeNumeratorReducedByPositiveGcd", {0, -4, 6}, kMul, {0, 1, 1}, Mixed{0, -2, 3}},
    {"NegativeDividendKeepsWholeZero", {-7, 0, 0}, kDiv, {2, 0, 0}, Mixed{0, 7, -2}},
    {"NegativeDivisorSignInDenominator", {7, 0, 0}, kDiv, {-2, 0, 0}, Mixed{-3, 1, -2}},
    {"NegativeWholeAddedToFraction", {-1, 1, 2}, kDiv, {0, 1, 2}, Mixed{0, -1, 1}},
    {"NegativeRemainderIsAFraction", {-1, 0, 0}, kMul, {0, 1, -3}, Mixed{0, 1, 3}},
    {"OtherOperatorWritesNothing", {1, 1, 2}, 2, {2, 1, 3}, kUntouched},
    // A divisor of value 0 always fails, whatever the dividend.
    {"PlainOverZero", {1, 0, 0}, kDiv, {0, 0, 0}, Fails::DivByZero},
    {"ZeroOverZero", {0, 0, 0}, kDiv, {0, 0, 0}, Fails::DivByZero},
    {"NegativeOverZero", {-1, 0, 0}, kDiv, {0, 0, 0}, Fails::DivByZero},
    {"OverFractionOfValueZero", {1, 1, 2}, kDiv, {-1, 2, 2}, Fails::DivByZero},
    {"OverflowingDividendOverZero", {kMax, 1, 2}, kDiv, {0, 0, 0}, Fails::DivByZero},
    {"ZeroDivisorWhoseWholeTimesDenominatorOverflows", {1, 0, 0}, kDiv, {kMin, kMin, -1}, Fails::Overflow},
    // Nothing wraps.
    {"WholeProductOverflows", {65536, 0, 0}, kMul, {65536, 0, 0}, Fails::Overflow},
    {"DenominatorProductOverflows", {0, 1, 65536}, kMul, {0, 1, 65536}, Fails::Overflow},
    {"ImproperNumeratorOverflows", {kMax, 1, 2}, kMul, {1, 0, 0}, Fails::Overflow},
    {"MinOverMinusOne", {kMin, 0, 0}, kDiv, {-1, 0, 0}, Fails::Overflow},
    {"MinOverMinusThreeReducesByMinusOne", {kMin, 0, 0}, kDiv, {-3, 0, 0}, Fails::Overflow},
    {"FiveOverMin", {5, 0, 0}, kDiv, {kMin, 0, 0}, Fails::Overflow},
};

class CalcMulDivGives : public testing::TestWithParam<ProductCase> {};

TEST_P(CalcMulDivGives, TheAnswerOrTheError)
{
    const ProductCase& c = GetParam();
    if (const auto* answer = std::get_if<Mixed>(&c.answer)) {
        EXPECT_EQ(Calc(c.f, c.act, c.b), *answer);
        return;
    }
    // Passed by reference rather than returned, so the values survive the exception and can be
    // compared after it.
    Mixed outputs = kUntouched;
    try {
        Calc(c.f, c.act, c.b, outputs);
        ADD_FAILURE() << "no error raised; gave " << outputs;
    } catch (const EDivByZero&) {
        EXPECT_EQ(std::get<Fails>(c.answer), Fails::DivByZero) << "raised a division by zero";
    } catch (const EIntOverflow&) {
        EXPECT_EQ(std::get<Fails>(c.answer), Fails::Overflow) << "raised an overflow";
    }
    EXPECT_EQ(outputs, kUntouched) << "outputs written before the error";
}

INSTANTIATE_TEST_SUITE_P(Mixprod, CalcMulDivGives, testing::ValuesIn(kProducts),
                         [](const auto& info) { return std::string(info.param.name); });

// --- property: every answer has the exact value ---------------------------

// An operand with a 0 in either fraction field is a plain whole number.
Fraction OperandValue(const Mixed& m)
{
    if (m.num == 0 || m.den == 0)
        return {m.whole, 1};
    // The numerator is added with its own sign and does not take the whole part's: -1, 1, 2 gives
    // (-1 * 2 + 1) / 2 = -1/2, not -3/2.
    return Reduced(Int128{m.whole} * m.den + m.num, m.den);
}

// An answer has no fraction when its denominator is 0.
Fraction AnswerValue(const Mixed& m)
{
    if (m.den == 0)
        return {m.whole, 1};
    // The sign may sit in the denominator: 7 / -2 answers -3, 1, -2, and (-3 * -2 + 1) / -2 is
    // again -7/2.
    return Reduced(Int128{m.whole} * m.den + m.num, m.den);
}

TEST(CalcMulDivProperty, EveryAnswerIsExactAndInLowestTerms)
{
    // The fixed seed repeats the same engine output on each run.
    std::mt19937 rng(20240612);
    for (int i = 0; i < 200000; ++i) {
        // Braces evaluate the draws from left to right, which keeps the order of the fields fixed;
        // function arguments would not promise that.
        const Mixed f{Operand(rng), Operand(rng), Operand(rng)};
        const Mixed b{Operand(rng), Operand(rng), Operand(rng)};
        const std::int32_t act = static_cast<std::int32_t>(rng() % 2);
        const Fraction x = OperandValue(f), y = OperandValue(b);
        const bool zeroDivisor = act == kDiv && y.p == 0;
        // A divisor can have the value 0 although its whole part times its
        // denominator does not fit (the numerator brings it back); that product
        // overflows before there is anything to divide by.
        const std::int64_t wholeTimesDen = std::int64_t{b.whole} * b.den;
        // Narrowing changes a product that does not fit. For 65536, -2147483648, 32768 the product
        // is 2147483648, one too many, although the numerator brings the value to 0. With a 0 in
        // either fraction field the operand is plain and this product plays no part.
        const bool divisorOverflows = b.num != 0 && b.den != 0 && wholeTimesDen != std::int32_t(wholeTimesDen);
        // Runs only when an assertion fails, since the streamed text is not evaluated otherwise.
        auto operands = [&] {
            std::ostringstream os;
            os << f << (act == kMul ? " * " : " / ") << b;
            return os.str();
        };
        try {
            const Mixed answer = Calc(f, act, b);
            // Must come before the exact quotient, whose denominator x.q * y.p would be 0 here.
            ASSERT_FALSE(zeroDivisor) << operands() << " gave " << answer;
            const Fraction exact = act == kMul ? Reduced(x.p * y.p, x.q * y.q) : Reduced(x.p * y.q, x.q * y.p);
            ASSERT_EQ(AnswerValue(answer), exact) << operands() << " gave " << answer;
            // A whole answer such as 6, 0, 0 is skipped because gcd(0, 0) is 0, not 1. Widening to
            // 64 bits lets gcd take the magnitude of the lowest 32-bit value.
            if (answer.den != 0) {
                ASSERT_EQ(std::gcd(std::int64_t{answer.num}, std::int64_t{answer.den}), 1)
                    << operands() << " gave " << answer;
            }
        } catch (const EDivByZero&) {
            ASSERT_TRUE(zeroDivisor) << operands() << " raised a division by zero";
        } catch (const EIntOverflow&) {
            ASSERT_FALSE(zeroDivisor && !divisorOverflows) << operands() << " overflowed instead of dividing by zero";
            // With fields up to 100 an improper numerator is at most 100 * 100 + 100 = 10100, and
            // 10100 * 10100 = 102010000 still fits 32 bits, so no overflow is excusable.
            ASSERT_FALSE(IsSmall(f, 100) && IsSmall(b, 100)) << operands() << " overflowed";
        } catch (const Exception& e) {
            FAIL() << operands() << " raised " << e.what();
        }
    }
}

}  // namespace
