// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>

#include "ExactFraction.h"
#include "Exceptions.h"
#include "Gcd.h"

namespace {

using exactfraction::Int128;
using exactfraction::Operand;

// The default for expected lets an overflowing row end at true.
struct HelperCase {
    const char* name;
    std::int32_t a;
    std::int32_t b;
    bool overflows;
    std::int32_t expected = 0;  // when it does not overflow
};

// The signs follow from Euclid's steps with a remainder that takes the dividend's sign: 4, -6
// becomes -6, 4, then 4, -2, then -2, 0, which leaves -2. A change that returned magnitudes would
// break these rows.
const HelperCase kGcd[] = {
    {"LargerFirst", 12, 8, false, 4},
    {"SmallerFirst", 8, 12, false, 4},
    {"ZeroFirst", 0, 5, false, 5},
    {"ZeroSecond", 5, 0, false, 5},
    {"BothZero", 0, 0, false, 0},
    {"NegativeFirstComesOutPositive", -4, 6, false, 2},
    {"NegativeSecondComesOutNegative", 4, -6, false, -2},
    {"BothNegative", -6, -4, false, -2},
    {"MinAndZeroIsMin", kMin, 0, false, kMin},
    {"MinAndMinIsMin", kMin, kMin, false, kMin},
    {"MaxAndMinIsMinusOne", kMax, kMin, false, -1},
    {"MinAndMinusTwo", kMin, -2, false, -2},
    {"ConsecutiveFibonacciRecurseDeepest", 1836311903, 1134903170, false, 1},
    {"MinAndMinusOneOverflows", kMin, -1, true},
    {"MinusOneAndMinOverflows", -1, kMin, true},
};

// Results near the 32-bit limit: 46341 * 46340 still fits, 46341 * 46342 does not. For 65536 and
// 131072 the plain product is 2^33 although the answer fits, so multiplying before dividing would
// fail that row.
const HelperCase kLcm[] = {
    {"CommonFactor", 4, 6, false, 12},
    {"Equal", 6, 6, false, 6},
    {"PowersOfTwoWhoseProductWraps", 65536, 131072, false, 131072},
    {"OneAndMax", 1, kMax, false, kMax},
    {"MaxAndMax", kMax, kMax, false, kMax},
    {"LargestCoprimeSquareThatFits", 46341, 46340, false, 2147441940},
    {"CoprimePastMax", 46341, 46342, true},
    {"PowerOfTwoTimesOddPastMax", 65536, 65537, true},
    {"TwiceMax", 2, kMax, true},
};

class GcdOf : public testing::TestWithParam<HelperCase> {};
class LcmOf : public testing::TestWithParam<HelperCase> {};

// Takes the routine as a pointer so that both tables share one check.
void ExpectOutcome(const HelperCase& c, std::int32_t (*routine)(std::int32_t, std::int32_t))
{
    if (c.overflows)
        EXPECT_THROW(routine(c.a, c.b), EIntOverflow);
    else
        EXPECT_EQ(routine(c.a, c.b), c.expected);
}

TEST_P(GcdOf, FollowsSignedEuclid) { ExpectOutcome(GetParam(), Gcd); }
TEST_P(LcmOf, IsExactOrOverflows) { ExpectOutcome(GetParam(), Lcm); }

auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Helpers, GcdOf, testing::ValuesIn(kGcd), CaseName);
INSTANTIATE_TEST_SUITE_P(Helpers, LcmOf, testing::ValuesIn(kLcm), CaseName);

// --- properties over generated operands -----------------------------------

TEST(GcdProperty, MagnitudeIsTheGreatestCommonDivisorAndOnlyMinWithMinusOneFails)
{
    // The fixed seed repeats the same generator sequence on each run, so a failure can be
    // reproduced.
    std::mt19937 rng(1234);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t a = Operand(rng), b = Operand(rng);
        // The quotient of kMin by -1 does not fit in 32 bits; the pair -1, kMin reaches that same
        // division after one swap.
        if ((a == kMin && b == -1) || (a == -1 && b == kMin)) {
            EXPECT_THROW(Gcd(a, b), EIntOverflow);
            continue;
        }
        // Widened to 64 bits because the result can be kMin, whose absolute value does not fit in
        // 32.
        const std::int64_t g = Gcd(a, b);
        ASSERT_EQ(std::abs(g), std::gcd(std::int64_t{a}, std::int64_t{b})) << a << ", " << b;
    }
}

TEST(LcmProperty, ExactWhenItFitsOverflowOtherwise)
{
    std::mt19937 rng(5678);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t a = Operand(rng), b = Operand(rng);
        if (a <= 0 || b <= 0)
            continue;  // defined for positive values only
        // Worked out in a wider type so that the true multiple can be compared with kMax before it
        // is narrowed.
        const Int128 exact = Int128{a} / std::gcd(a, b) * b;
        if (exact > kMax)
            ASSERT_THROW(Lcm(a, b), EIntOverflow) << a << ", " << b;
        else
            ASSERT_EQ(Lcm(a, b), static_cast<std::int32_t>(exact)) << a << ", " << b;
    }
}

}  // namespace
