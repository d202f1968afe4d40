/*
 * Checks CalcAddSub, which adds or subtracts two mixed numbers of 32-bit parts, in two ways. A
 * table of named cases fixes the exact three parts of the answer, or that EIntOverflow is thrown.
 * A seeded random run then compares the value of each answer with one computed in 128-bit
 * fractions, which have room for the products that 32 bits lack. The table therefore guards the
 * form of an answer, such as when it carries or reduces, while the random run guards its value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <ostream>
#include <sstream>
#include <random>
#include <string>
#include <variant>

#include "CalcAddSub.h"
#include "Exceptions.h"
#include "Gcd.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// The operator codes passed to CalcAddSub. Zero adds; the table also passes 2 and expects a
// subtraction.
constexpr std::int32_t kAdd = 0;
constexpr std::int32_t kSub = 1;

// The value is whole + num/den, and a den of 0 means there is no fraction. Equality compares the
// parts, not the value, so 1 1/2 and 0 3/2 differ; that is what lets the table check the form of
// an answer.
struct Mixed {
    std::int32_t whole, num, den;
    bool operator==(const Mixed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Mixed& m)
{
    return os << m.whole << ' ' << m.num << '/' << m.den;
}

// An empty tag: a case holding it instead of a Mixed expects EIntOverflow.
struct Overflows {};

struct SumCase {
    const char* name;
    Mixed f;
    std::int32_t op;
    Mixed b;
    std::variant<Mixed, Overflows> answer;
};

// Some rows fix less obvious rules. 5/4 + 5/4 = 10/4 gives up just one whole, leaving 1 6/4,
// reduced to 1 3/2. 3 minus 1 0/4 borrows although nothing is subtracted from the fraction: 4/4
// remains and reduces to 1/1, giving 1 1/1. The names become test names, so they must be unique
// and use only letters, digits and underscores.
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
    // Wrapped in a lambda so that the same call can be made inside either expectation;
    // EXPECT_THROW has to run it itself to catch the exception.
    auto calc = [&] {
        const auto [W, N, D] = CalcAddSub(c.f.whole, c.f.num, c.f.den, c.b.whole, c.b.num, c.b.den, c.op);
        return Mixed{W, N, D};
    };
    // get_if returns null when the variant holds Overflows, which selects the throwing branch.
    if (const auto* answer = std::get_if<Mixed>(&c.answer))
        EXPECT_EQ(calc(), *answer);
    else
        EXPECT_THROW(calc(), EIntOverflow);
}

INSTANTIATE_TEST_SUITE_P(Mixsum, CalcAddSubGives, testing::ValuesIn(kSums),
                         [](const auto& info) { return std::string(info.param.name); });

// --- property: every answer has the exact value ---------------------------

__extension__ typedef __int128 Int128;

// A rational in lowest terms with a positive denominator.
struct Fraction {
    // Reduced keeps q positive and the pair in lowest terms, so each value has one representation
    // and the memberwise equality below compares values.
    Int128 p, q;
    bool operator==(const Fraction&) const = default;
};

// Streams have no standard output for __int128, so the digits are built by hand, lowest first and
// each inserted at the front. The do loop runs once for 0, giving "0".
std::string ToString(Int128 v)
{
    if (v < 0)
        return "-" + ToString(-v);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return digits;
}

std::ostream& operator<<(std::ostream& os, const Fraction& x)
{
    return os << ToString(x.p) << '/' << ToString(x.q);
}

// Needs a nonzero q. Moves the sign to p, then divides both by their greatest common divisor found
// with Euclid's algorithm: 6/-4 becomes -6/4, the divisor is 2, and the result is -3/2. For p = 0
// the divisor is q itself, giving 0/1.
Fraction Reduced(Int128 p, Int128 q)
{
    if (q < 0) {
        p = -p;
        q = -q;
    }
    Int128 a = p < 0 ? -p : p, b = q;
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    return {p / a, q / a};
}

// The value of whole num/den; a denominator of 0 means there is no fraction.
Fraction ValueOf(const Mixed& m)
{
    if (m.den == 0)
        return {m.whole, 1};
    // Widening whole before the multiplication keeps it from overflowing 32 bits. 1 1/-2 gives (1
    // × -2 + 1)/-2 = -1/-2, reduced to 1/2.
    return Reduced(Int128{m.whole} * m.den + m.num, m.den);
}

// Uniform draws over the full range would nearly always be huge, so the choice is weighted: zero,
// small numbers, both limits, values within one of a power of two, and a middle range. In that
// last one, products fall on both sides of the 32-bit limit, since 70000 × 70000 is 4900000000.
std::int32_t Operand(std::mt19937& rng)
{
    auto in = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    };
    switch (in(0, 7)) {
    case 0: return 0;
    case 1:
    case 2: return in(-12, 12);
    case 3: return in(kMax - 2, kMax);
    case 4: return in(kMin, kMin + 2);
    // The largest magnitude is 2^30 + 1, so neither the shift nor the sign change overflows.
    case 5: return (in(0, 1) ? 1 : -1) * ((1 << in(0, 30)) + in(-1, 1));
    case 6: return in(-70000, 70000);
    default: return in(kMin, kMax);
    }
}

// Marks operands that may not overflow: with parts up to 1000, a common denominator and each
// scaled numerator stay within 1000000.
bool IsSmall(const Mixed& m)
{
    auto small = [](std::int32_t v) { return v >= -1000 && v <= 1000; };
    return small(m.whole) && small(m.num) && small(m.den);
}

TEST(CalcAddSubProperty, EveryAnswerIsExactAndReducedWhereTheRuleReduces)
{
    // The fixed seed repeats the same operands on each run with the same standard library.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 200000; ++i) {
        const Mixed f{Operand(rng), Operand(rng), Operand(rng)};
        Mixed b{Operand(rng), Operand(rng), Operand(rng)};
        if (rng() % 4 == 0)
            b.den = f.den;  // like denominators take cases of their own
        const std::int32_t op = static_cast<std::int32_t>(rng() % 2);
        auto operands = [&] {
            std::ostringstream os;
            os << f << (op == kAdd ? " + " : " - ") << b;
            return os.str();
        };
        try {
            const auto [W, N, D] = CalcAddSub(f.whole, f.num, f.den, b.whole, b.num, b.den, op);
            const Fraction x = ValueOf(f), y = ValueOf(b);
            // Cross-multiplies over the product of the denominators: 3/2 + 1/3 = (9 + 2)/6 = 11/6.
            // Inputs of 32 bits keep these terms below about 2^95, well inside Int128.
            const Fraction exact = op == kAdd ? Reduced(x.p * y.q + y.p * x.q, x.q * y.q)
                                              : Reduced(x.p * y.q - y.p * x.q, x.q * y.q);
            ASSERT_EQ(ValueOf({W, N, D}), exact) << operands() << " gave " << Mixed{W, N, D};
            // A common divisor is left in only where the signed Gcd comes out
            // negative, which the rule does not divide by.
            if (D > 0 && std::gcd(std::int64_t{N}, std::int64_t{D}) > 1) {
                // -6/4 is such a case: std::gcd gives 2, but the signed Gcd is negative, so the
                // fraction stays as it is.
                ASSERT_LT(Gcd(N, D), 0) << operands() << " left unreduced: " << Mixed{W, N, D};
            }
        } catch (const EIntOverflow&) {
            // Overflow is an acceptable outcome only when at least one operand has a part beyond
            // ±1000.
            ASSERT_FALSE(IsSmall(f) && IsSmall(b)) << operands() << " overflowed";
        } catch (const Exception& e) {
            FAIL() << operands() << " raised " << e.what();
        }
    }
}

}  // namespace
