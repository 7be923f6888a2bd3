#pragma once

// The steps of the number rules that round to the x87 80-bit extended type.
// One implementation per kind of long double, chosen by the build: where
// long double is that type the processor rounds each step itself; elsewhere
// (IEEE binary128 on aarch64) each step is rounded in software (see
// calc/extended.h), from the exact result, so that it rounds only once.

#include <string_view>

namespace calc::steps {

// Whether the steps are emulated. An emulated build reads every decimal
// number from its significant digits (fromDigits); the processor's may also
// read a short number straight from its text, which rounds the same.
bool emulated();

// a * b and a / b rounded to the nearest extended value, ties to even.
long double times(long double a, long double b);
long double over(long double a, long double b);

// The number d.ddd × 10^leading, with a minus when negative, rounded in the
// same way: digits holds '0'..'9' only, at least one, the first not a zero.
long double fromDigits(bool negative, std::string_view digits, long long leading);

} // namespace calc::steps
