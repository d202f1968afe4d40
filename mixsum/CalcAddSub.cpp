// SPDX-License-Identifier: MIT
#include "CalcAddSub.h"

#include "Gcd.h"
#include "Int32.h"

#include <cstdint>

namespace {

// n/-d has the value -n/d. Reading it so before a case is chosen leaves only
// positive and zero denominators, for which every case below is exact.
void MakeDenominatorNonNegative(std::int32_t& bunsi, std::int32_t& bunbo)
{
    if (bunbo < 0) {
        bunsi = Neg32(bunsi);
        bunbo = Neg32(bunbo);
    }
}

}  // namespace

std::tuple<std::int32_t, std::int32_t, std::int32_t>
CalcAddSub(std::int32_t IntF, std::int32_t BunsiF, std::int32_t BunboF,
           std::int32_t IntB, std::int32_t BunsiB, std::int32_t BunboB, std::int32_t Op)
{
    MakeDenominatorNonNegative(BunsiF, BunboF);
    MakeDenominatorNonNegative(BunsiB, BunboB);

    // Op is 0 or 1 from the window; any value but 0 subtracts.
    const bool adding = Op == 0;
    const bool bothPositive = BunboF > 0 && BunboB > 0;

    std::int32_t W = adding ? Add32(IntF, IntB) : Sub32(IntF, IntB);
    std::int32_t N = 0;
    std::int32_t D = 0;

    if (adding) {
        if (bothPositive) {
            if (BunboF == BunboB) {
                D = BunboF;
                N = Add32(BunsiF, BunsiB);
            } else {
                D = Lcm(BunboF, BunboB);
                N = Add32(Mul32(Div32(D, BunboF), BunsiF), Mul32(Div32(D, BunboB), BunsiB));
            }
            if (N >= D) {  // one carry at most: an improper sum stays improper
                N = Sub32(N, D);
                W = Add32(W, 1);
            }
        } else {
            // A zero denominator means no fraction: its numerator never counts.
            N = Add32(BunboF != 0 ? BunsiF : 0, BunboB != 0 ? BunsiB : 0);
            D = BunboF == 0 ? BunboB : BunboF;  // 0 when neither has a fraction
        }
    } else if (BunboF == BunboB) {
        D = BunboF;
        if (!bothPositive) {
            N = 0;  // both denominators are 0: neither operand has a fraction
        } else if (BunsiF >= BunsiB) {
            N = Sub32(BunsiF, BunsiB);
        } else {
            N = Sub32(Add32(BunsiF, D), BunsiB);
            W = Sub32(W, 1);
        }
    } else if (bothPositive) {
        D = Lcm(BunboF, BunboB);
        const std::int32_t xB = Mul32(Div32(D, BunboB), BunsiB);
        const std::int32_t xF = Mul32(Div32(D, BunboF), BunsiF);
        if (xB <= xF) {
            N = Sub32(xF, xB);
        } else {
            N = Sub32(Add32(xF, D), xB);
            W = Sub32(W, 1);
        }
    } else if (BunboF == 0) {
        // Whole minus fraction: borrow one whole and take the complement.
        D = BunboB;
        N = Sub32(BunboB, BunsiB);
        W = Sub32(W, 1);
    } else {
        D = BunboF;  // the second operand has no fraction to take away
        N = BunsiF;
    }

    // Only a common divisor above 1 is divided out; the signed Gcd can come back
    // negative for a negative numerator, and then the fraction stays as it is.
    const std::int32_t g = Gcd(N, D);
    if (g > 1) {
        N = Div32(N, g);
        D = Div32(D, g);
    }
    return {W, N, D};
}

std::tuple<std::int32_t, std::int32_t, std::int32_t>
SignedAnswer(std::int32_t W, std::int32_t N, std::int32_t D)
{
    if (D > 0 && ((W > 0 && N < 0) || (W < 0 && N > 0))) {
        // W * D + N lies between W * D and N, so the quotient lies between W
        // and 0, and the remainder is smaller than D: both fit.
        const std::int64_t v = std::int64_t{W} * D + N;
        W = static_cast<std::int32_t>(v / D);
        N = static_cast<std::int32_t>(v % D);
    }
    return {W, N, D};
}
