#pragma once

// The rounding steps of extended arithmetic, computed in software.
//
// The number rules are defined on the x87 80-bit extended type: a 64-bit
// significand, the exponent range 2^-16382 .. 2^16384 with denormals down to
// 2^-16445, rounding to nearest with ties to even. Where long double is that
// type the processor rounds; elsewhere (IEEE binary128 on aarch64) values are
// still kept in long double, which holds every extended value exactly, and
// each step that rounds goes through these functions instead. They round
// once, correctly, straight from the exact result: rounding first to the
// wider type and then to 64 bits would round twice, which goes wrong on ties.
//
// Built only where the emulated arithmetic is used (calc/extended_steps.h).
// The operands must be values of the extended range: every finite long double
// the number rules produce is one.

#include <string_view>

namespace calc::soft {

// a * b and a / b rounded to the nearest extended value, ties to even:
// infinity beyond the extended range, a denormal or zero below it. Division
// by zero follows IEEE rules (the callers never divide by zero).
long double multiply(long double a, long double b);
long double divide(long double a, long double b);

// The value digits × 10^exponent (with a minus when negative), rounded to
// the nearest extended value in the same way. digits holds only '0'..'9';
// none reads as zero.
long double fromDecimal(bool negative, std::string_view digits, long long exponent);

} // namespace calc::soft
