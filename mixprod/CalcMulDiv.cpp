// SPDX-License-Identifier: MIT
#include "CalcMulDiv.h"

#include "Exceptions.h"
#include "Gcd.h"
#include "Int32.h"

void CalcMulDiv(std::int32_t IntF, std::int32_t BunsiF, std::int32_t BunboF, std::int32_t Act,
                std::int32_t IntB, std::int32_t BunsiB, std::int32_t BunboB,
                std::int32_t& IntA, std::int32_t& BunsiA, std::int32_t& BunboA)
{
    if (Act != 0 && Act != 1)
        return;

    // A 0 in either field means a plain whole number; the improper numerators
    // are formed only for an operand that has a fraction, so a plain operand's
    // unused fields can never overflow.
    const bool fracF = BunsiF != 0 && BunboF != 0;
    const bool fracB = BunsiB != 0 && BunboB != 0;
    auto PF = [&] { return Add32(Mul32(IntF, BunboF), BunsiF); };
    auto PB = [&] { return Add32(Mul32(IntB, BunboB), BunsiB); };

    if (Act == 0 && !fracF && !fracB) {
        IntA = Mul32(IntF, IntB);
        BunsiA = 0;
        BunboA = 0;
        return;
    }

    // The answer is X / Y. Y is formed and tested first, so that a divisor of
    // value 0 reports a division by zero whatever X would have done, and even for
    // a negative X, which the Y > X comparison below would let through. (Only a
    // divisor whose own whole x denominator overflows fails with that first.)
    // A product's Y is never 0: its factors are not, and the product is checked.
    const bool multiplying = Act == 0;
    const std::int32_t Y = multiplying ? (fracF && fracB ? Mul32(BunboF, BunboB)
                                          : fracF        ? BunboF
                                                         : BunboB)
                                       : (fracF && fracB ? Mul32(PB(), BunboF)
                                          : fracF        ? Mul32(BunboF, IntB)
                                          : fracB        ? PB()
                                                         : IntB);
    if (Y == 0)
        throw EDivByZero();
    const std::int32_t X = multiplying ? (fracF && fracB ? Mul32(PF(), PB())
                                          : fracF        ? Mul32(PF(), IntB)
                                                         : Mul32(IntF, PB()))
                                       : (fracF && fracB ? Mul32(PF(), BunboB)
                                          : fracF        ? PF()
                                          : fracB        ? Mul32(IntF, BunboB)
                                                         : IntF);

    // Whole part. When Y > X the fraction keeps the whole value, improper or
    // negative as it may be.
    std::int32_t whole = 0;
    std::int32_t R = X;
    if (!(Y > X)) {
        whole = Div32(X, Y);
        R = Sub32(X, Mul32(whole, Y));
        if (R == 0) {
            IntA = whole;
            BunsiA = 0;
            BunboA = 0;
            return;
        }
    }

    // Divided by g whatever its sign; nothing is normalised. The outputs are
    // written only once nothing more can fail.
    const std::int32_t g = Gcd(R, Y);
    const std::int32_t bunsi = Div32(R, g);
    const std::int32_t bunbo = Div32(Y, g);
    IntA = whole;
    BunsiA = bunsi;
    BunboA = bunbo;
}
