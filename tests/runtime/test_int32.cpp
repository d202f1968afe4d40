// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <typeinfo>

#include "Exceptions.h"
#include "Int32.h"
#include "Int32Limits.h"

namespace {

// Tells the test which exception class and message to expect, or that a plain result is due.
enum class Fails { No, DivByZero, Overflow };

struct CheckedOpCase {
    const char* name;
    std::int32_t (*op)(std::int32_t, std::int32_t);
    std::int32_t a;
    std::int32_t b;
    Fails fails;
    // Rows that expect an error leave this out; the test does not read it for them.
    std::int32_t expected = 0;  // when it does not fail
};

// Gives Neg32 the two-operand signature that the table's function pointer needs. The second
// operand is ignored, and the rows pass 0 for it.
std::int32_t Neg(std::int32_t a, std::int32_t) { return Neg32(a); }

// Many rows sit right at a limit: 46340 squared is 2147395600 and fits, while 46341 squared is
// 2147488281 and does not. 65536 * 65536 is 2^32, whose low 32 bits are 0, so a check that looks
// at the wrapped result alone could miss it. The remainder of kMin by -1 is expected to overflow
// like the division, although the exact remainder would be 0.
const CheckedOpCase kCheckedOps[] = {
    {"AddInRange", Add32, 2, 3, Fails::No, 5},
    {"AddMaxAndMin", Add32, kMax, kMin, Fails::No, -1},
    {"AddPastMax", Add32, kMax, 1, Fails::Overflow},
    {"AddPastMin", Add32, kMin, -1, Fails::Overflow},
    {"SubBelowZero", Sub32, 2, 5, Fails::No, -3},
    {"SubMinFromMinusOne", Sub32, -1, kMin, Fails::No, kMax},
    {"SubPastMin", Sub32, kMin, 1, Fails::Overflow},
    {"SubMinFromZero", Sub32, 0, kMin, Fails::Overflow},
    {"MulLargestSquareThatFits", Mul32, 46340, -46340, Fails::No, -2147395600},
    {"MulMinByOne", Mul32, kMin, 1, Fails::No, kMin},
    {"MulWouldWrapToZero", Mul32, 65536, 65536, Fails::Overflow},
    {"MulSquarePastMax", Mul32, 46341, 46341, Fails::Overflow},
    {"MulMinByMinusOne", Mul32, kMin, -1, Fails::Overflow},
    {"NegMax", Neg, kMax, 0, Fails::No, -kMax},
    {"NegMin", Neg, kMin, 0, Fails::Overflow},
    {"DivTruncates", Div32, 7, 2, Fails::No, 3},
    {"DivNegativeDividendTruncatesTowardZero", Div32, -7, 2, Fails::No, -3},
    {"DivNegativeDivisorTruncatesTowardZero", Div32, 7, -2, Fails::No, -3},
    {"DivMinByMinusTwo", Div32, kMin, -2, Fails::No, 1073741824},
    {"DivByZero", Div32, 5, 0, Fails::DivByZero},
    {"DivZeroByZero", Div32, 0, 0, Fails::DivByZero},
    {"DivMinByMinusOne", Div32, kMin, -1, Fails::Overflow},
    {"RemTakesSignOfNegativeDividend", Rem32, -7, 2, Fails::No, -1},
    {"RemTakesSignOfPositiveDividend", Rem32, 7, -2, Fails::No, 1},
    {"RemMinByMax", Rem32, kMin, kMax, Fails::No, -1},
    {"RemByZero", Rem32, 5, 0, Fails::DivByZero},
    {"RemMinByMinusOne", Rem32, kMin, -1, Fails::Overflow},
};

class CheckedOp : public testing::TestWithParam<CheckedOpCase> {};

TEST_P(CheckedOp, GivesTheExactResultOrRaisesTheRightError)
{
    const CheckedOpCase& c = GetParam();
    if (c.fails == Fails::No) {
        // Runs outside the try block, so an unexpected error reaches googletest and fails the
        // case.
        EXPECT_EQ(c.op(c.a, c.b), c.expected);
        return;
    }
    try {
        const std::int32_t result = c.op(c.a, c.b);
        ADD_FAILURE() << "no error raised; gave " << result;
    } catch (const EIntError& e) {
        // The report shows these texts verbatim, half-width katakana included.
        if (c.fails == Fails::DivByZero) {
            // Caught by reference to the base class, e keeps its real type. Comparing typeid
            // demands exactly that class; a catch clause for EDivByZero would also let a class
            // derived from it through.
            EXPECT_EQ(typeid(e), typeid(EDivByZero));
            EXPECT_EQ(e.Message(), "0 による除算");
        } else {
            EXPECT_EQ(typeid(e), typeid(EIntOverflow));
            EXPECT_EQ(e.Message(), "整数のｵｰﾊﾞｰﾌﾛｰ");
        }
        // Compares characters, not pointers, so what() may return a buffer of its own.
        EXPECT_STREQ(e.what(), e.Message().c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Int32, CheckedOp, testing::ValuesIn(kCheckedOps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
