/*
 * Multiplies and divides directly in long double, and turns digit strings into scientific text for
 * ReadCDecimal to round.
 */
#include <cfloat>
#include <string>

#include "calc/c_decimal.h"
#include "calc/extended_steps.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "long double is not the x87 extended type: build with VELMORIN_SOFT_EXTENDED=ON");

namespace calc::steps {

// The processor's own extended arithmetic, rounded by its control word (see
// calc/fpu.h).

bool emulated() {
    // Lets strToFloat pass texts under 64 characters straight to ReadCDecimal.
    return false;
}

long double times(long double a, long double b) {
    return a * b;
}

long double over(long double a, long double b) {
    return a / b;
}

long double fromDigits(bool negative, std::string_view digits, long long leading) {
    std::string normalised = negative ? "-" : "";
    normalised.push_back(digits.front());
    normalised.push_back('.');
    // Digits 125 with leading 1 become 1.25e1, or 12.5; a lone digit leaves a bare point, as in
    // 5.e1, which still parses.
    normalised.append(digits.substr(1));
    normalised.push_back('e');
    normalised.append(std::to_string(leading));
    return ReadCDecimal(normalised.c_str());
}

} // namespace calc::steps
