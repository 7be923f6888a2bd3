#include "calc/extended.h"
#include "calc/extended_steps.h"

namespace calc::steps {

// Emulated: long double is wider than the extended type here, or the build
// asked for the emulation to compare it with the processor's.

bool emulated() {
    return true;
}

long double times(long double a, long double b) {
    return soft::multiply(a, b);
}

long double over(long double a, long double b) {
    return soft::divide(a, b);
}

long double fromDigits(bool negative, std::string_view digits, long long leading) {
    // The power of ten of the last digit.
    const long long last = leading - static_cast<long long>(digits.size()) + 1;
    return soft::fromDecimal(negative, digits, last);
}

} // namespace calc::steps
