// SPDX-License-Identifier: MIT
#pragma once

// Exact rational arithmetic and random operands for checking the calculators.

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "Int32Limits.h"

namespace exactfraction {

struct Mixed {
    std::int32_t whole, num, den;
    bool operator==(const Mixed&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Mixed& m)
{
    return os << m.whole << ' ' << m.num << '/' << m.den;
}

__extension__ typedef __int128 Int128;

// A rational in lowest terms with a positive denominator.
struct Fraction {
    Int128 p, q;
    bool operator==(const Fraction&) const = default;
};

inline std::string ToString(Int128 v)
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

inline std::ostream& operator<<(std::ostream& os, const Fraction& x)
{
    return os << ToString(x.p) << '/' << ToString(x.q);
}

inline Fraction Reduced(Int128 p, Int128 q)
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

// One operand field, weighted towards zero, small values, the limits and
// powers of two.
inline std::int32_t Operand(std::mt19937& rng)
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
    case 5: return (in(0, 1) ? 1 : -1) * ((1 << in(0, 30)) + in(-1, 1));
    case 6: return in(-70000, 70000);
    default: return in(kMin, kMax);
    }
}

// What is wrong with `shown` as the signed form of `answer`, or nullptr: where
// a fraction's sign differs from the whole part's, both parts of what is
// shown carry the sign of the same value, with a proper fraction over the same
// denominator; any other answer is shown as it came.
inline const char* SignedFormProblem(const Mixed& answer, const Mixed& shown)
{
    const bool mixedSigns =
        answer.den > 0 && ((answer.whole > 0 && answer.num < 0) || (answer.whole < 0 && answer.num > 0));
    if (!mixedSigns)
        return shown == answer ? nullptr : "changed an answer whose parts agree in sign";
    if (shown.den != answer.den)
        return "changed the denominator";
    if (Int128{shown.whole} * shown.den + shown.num != Int128{answer.whole} * answer.den + answer.num)
        return "changed the value";
    if ((shown.whole > 0 && shown.num < 0) || (shown.whole < 0 && shown.num > 0))
        return "left the signs mixed";
    if (shown.num <= -shown.den || shown.num >= shown.den)
        return "left the fraction improper";
    return nullptr;
}

// Whether every field of m lies within [-limit, limit].
inline bool IsSmall(const Mixed& m, std::int32_t limit)
{
    auto small = [limit](std::int32_t v) { return v >= -limit && v <= limit; };
    return small(m.whole) && small(m.num) && small(m.den);
}

}  // namespace exactfraction
