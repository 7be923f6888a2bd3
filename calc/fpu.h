#pragma once

// The state of the floating-point unit that the number rules rely on. One
// implementation per processor family, chosen by the build: the x87 unit
// keeps a control word that decides the precision and rounding of every
// extended step; elsewhere there is no such state to set.

namespace calc {

// Sets the calling thread's floating-point unit to round every extended step
// to a 64-bit mantissa, to nearest with ties to even, and leaves its other
// settings (which exceptions are masked) as they are. The program calls it
// first thing: Windows may start a program's thread at 53 bits, which would
// round every extended result short.
void UseExtendedPrecision();

} // namespace calc
