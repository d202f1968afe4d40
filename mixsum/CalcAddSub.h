// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <tuple>

// Sum (Op = 0) or difference (Op = 1, or any other value) of two mixed numbers
// IntF BunsiF/BunboF and IntB BunsiB/BunboB, as whole part W, numerator N and
// denominator D, with the exact value. A denominator of 0 means the operand
// has no fraction (its numerator is not used); n/-d is read as -n/d. Raises
// EIntOverflow when any step does not fit in 32 bits.
//
// The answer's form keeps these quirks on purpose:
// - A fraction that comes out whole is 0/1: after a carry on equality
//   (0 1/2 + 0 1/2 = 1 0/1), for equal fractions taken away
//   (2 1/3 - 1 1/3 = 1 0/1), and for wholes over 1 (2 0/1 + 3 0/1 = 5 0/1).
// - A whole less a fraction always borrows one whole, which a numerator of 0
//   leaves as 1/1: 3 1/0 - 1 0/4 = 1 1/1.
// - With no fraction on either side it is 0/0: 5 2/0 - 1 1/0 = 4 0/0.
// - One carry or borrow at most, so improper input can give an improper
//   answer: 0 5/4 + 0 5/4 = 1 3/2.
// - Below zero the whole part is negative and the fraction positive:
//   1 1/3 - 1 1/2 = -1 5/6 (SignedAnswer gives both parts one sign).
// - Only a common divisor above 1 is divided out, and the signed Gcd of a
//   negative numerator can be negative: 0 -6/4 - 0 0/0 stays 0 -6/4.
std::tuple<std::int32_t, std::int32_t, std::int32_t>
CalcAddSub(std::int32_t IntF, std::int32_t BunsiF, std::int32_t BunboF,
           std::int32_t IntB, std::int32_t BunsiB, std::int32_t BunboB, std::int32_t Op);

// The answer (W, N, D) of CalcAddSub as the window shows it. A negative answer
// comes as a negative whole part with a positive fraction (1 1/3 - 1 1/2 gives
// -1 5/6), and a negative numerator can meet a positive whole part. Where a
// fraction's sign differs from the whole part's, the value is folded anew so
// that both carry its sign: -1/6. Any other answer is shown as it is, improper
// or unreduced as it came. The folded parts always fit in 32 bits.
std::tuple<std::int32_t, std::int32_t, std::int32_t>
SignedAnswer(std::int32_t W, std::int32_t N, std::int32_t D);
