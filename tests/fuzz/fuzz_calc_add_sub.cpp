// SPDX-License-Identifier: MIT
// CalcAddSub on seven arbitrary integers: no crash and no undefined behaviour;
// where it answers, the answer has the exact value of the sum or difference,
// with a 0 denominator meaning no fraction and n/-d read as -n/d; and its
// shown form carries one sign in both parts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CalcAddSub.h"
#include "Exceptions.h"
#include "SevenIntegers.h"

namespace {

using namespace exactfraction;

Fraction ValueOf(const Mixed& m)
{
    if (m.den == 0)
        return {m.whole, 1};
    return Reduced(Int128{m.whole} * m.den + m.num, m.den);
}

// Euclid with the remainder's sign as the language gives it, as the rule
// reduces by: the result can be negative.
Int128 SignedGcd(Int128 a, Int128 b)
{
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

Int128 Magnitude(Int128 v) { return v < 0 ? -v : v; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzinput::Operands in = fuzzinput::Read(data, size);
    const char* sign = in.op == 0 ? "+" : "-";
    Mixed answer;
    try {
        const auto [W, N, D] = CalcAddSub(in.f.whole, in.f.num, in.f.den, in.b.whole, in.b.num, in.b.den, in.op);
        answer = {W, N, D};
    } catch (const EIntOverflow&) {
        if (fuzzinput::AllSmall(in, 1000))
            fuzzinput::Finding("overflow with small operands", in, sign);
        return 0;
    } catch (...) {
        fuzzinput::Finding("raised something other than an overflow", in, sign);
    }

    const Fraction x = ValueOf(in.f), y = ValueOf(in.b);
    const Fraction exact = in.op == 0 ? Reduced(x.p * y.q + y.p * x.q, x.q * y.q)
                                      : Reduced(x.p * y.q - y.p * x.q, x.q * y.q);
    if (!(ValueOf(answer) == exact))
        fuzzinput::Finding("wrong value", in, sign);
    if (answer.den < 0)
        fuzzinput::Finding("negative denominator", in, sign);
    if (answer.den == 0 && answer.num != 0)
        fuzzinput::Finding("a numerator with no fraction", in, sign);
    // A common divisor stays only where the signed Gcd is negative, which the
    // rule does not divide by.
    if (answer.den > 0 && Magnitude(SignedGcd(answer.num, answer.den)) > 1 &&
        SignedGcd(answer.num, answer.den) > 0)
        fuzzinput::Finding("not reduced", in, sign);
    const auto [IntA, BunsiA, BunboA] = SignedAnswer(answer.whole, answer.num, answer.den);
    if (const char* problem = SignedFormProblem(answer, {IntA, BunsiA, BunboA}))
        fuzzinput::Finding(problem, in, sign);
    return 0;
}
