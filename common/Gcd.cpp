// SPDX-License-Identifier: MIT
#include "Gcd.h"

#include "Int32.h"

std::int32_t Gcd(std::int32_t a, std::int32_t b)
{
    // Rem32 rather than %, so that the one pair whose remainder cannot be taken
    // (the most negative value by -1) raises instead of trapping.
    if (b == 0)
        return a;
    return Gcd(b, Rem32(a, b));
}

std::int32_t Lcm(std::int32_t a, std::int32_t b)
{
    // Dividing before multiplying keeps the product no larger than the result.
    return Mul32(Div32(a, Gcd(a, b)), b);
}
