// SPDX-License-Identifier: MIT
// CalcMulDiv on seven arbitrary integers: no crash and no undefined behaviour;
// where it answers, the answer has the exact value of the product or quotient,
// in lowest terms; a divisor of value 0 always raises; after an error, and for
// an operator other than 0 or 1, the outputs are as they were.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CalcMulDiv.h"
#include "Exceptions.h"
#include "SevenIntegers.h"

namespace {

using namespace exactfraction;

// An operand with a 0 in either fraction field is a plain whole number.
Fraction OperandValue(const Mixed& m)
{
    if (m.num == 0 || m.den == 0)
        return {m.whole, 1};
    return Reduced(Int128{m.whole} * m.den + m.num, m.den);
}

Int128 Gcd(Int128 a, Int128 b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

const Mixed kUntouched{111, 222, 333};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzinput::Operands in = fuzzinput::Read(data, size);
    const char* sign = in.op == 0 ? "*" : in.op == 1 ? "/" : "?";
    const Fraction x = OperandValue(in.f), y = OperandValue(in.b);
    const bool zeroDivisor = in.op == 1 && y.p == 0;
    // A divisor of value 0 whose whole part times its denominator does not fit
    // overflows before there is anything to divide by.
    const Int128 wholeTimesDen = Int128{in.b.whole} * in.b.den;
    const bool divisorOverflows = in.b.num != 0 && in.b.den != 0 && wholeTimesDen != std::int32_t(wholeTimesDen);

    Mixed answer = kUntouched;
    try {
        CalcMulDiv(in.f.whole, in.f.num, in.f.den, in.op, in.b.whole, in.b.num, in.b.den, answer.whole, answer.num,
                   answer.den);
    } catch (const EDivByZero&) {
        if (!zeroDivisor)
            fuzzinput::Finding("division by zero raised for a divisor that is not 0", in, sign);
        if (!(answer == kUntouched))
            fuzzinput::Finding("outputs written before the error", in, sign);
        return 0;
    } catch (const EIntOverflow&) {
        if (zeroDivisor && !divisorOverflows)
            fuzzinput::Finding("overflow instead of a division by zero", in, sign);
        if (fuzzinput::AllSmall(in, 100))
            fuzzinput::Finding("overflow with small operands", in, sign);
        if (!(answer == kUntouched))
            fuzzinput::Finding("outputs written before the error", in, sign);
        return 0;
    } catch (...) {
        fuzzinput::Finding("raised something other than an arithmetic error", in, sign);
    }

    if (in.op != 0 && in.op != 1) {
        if (!(answer == kUntouched))
            fuzzinput::Finding("an operator other than 0 or 1 wrote outputs", in, sign);
        return 0;
    }
    if (zeroDivisor)
        fuzzinput::Finding("divided by 0 without an error", in, sign);
    const Fraction exact = in.op == 0 ? Reduced(x.p * y.p, x.q * y.q) : Reduced(x.p * y.q, x.q * y.p);
    const Fraction got = answer.den == 0 ? Fraction{answer.whole, 1}
                                         : Reduced(Int128{answer.whole} * answer.den + answer.num, answer.den);
    if (!(got == exact))
        fuzzinput::Finding("wrong value", in, sign);
    if (answer.den == 0 && answer.num != 0)
        fuzzinput::Finding("a numerator with no fraction", in, sign);
    if (answer.den != 0 && Gcd(answer.num, answer.den) != 1)
        fuzzinput::Finding("not in lowest terms", in, sign);
    return 0;
}
