#include "calc/fpu.h"

namespace calc {

// Without an x87 unit every extended step is rounded in software (see
// calc/extended.h) and the processor's own rounding mode is round to nearest
// from the start, as the C library promises.
void UseExtendedPrecision() {}

} // namespace calc
