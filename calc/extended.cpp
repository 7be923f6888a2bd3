#include "calc/extended.h"

#include <cfloat>
#include <mpfr.h>
#include <string>

namespace calc::soft {

namespace {

// The extended format in MPFR's terms. MPFR writes a number as m × 2^e with
// 0.5 <= m < 1, so the largest extended value, just below 2^16384, has
// e = 16384, and the smallest denormal, 2^-16445 = 0.5 × 2^-16444, has
// e = -16444. Results are first rounded to 64 bits within that range and
// then, where they fall below 2^-16382, to the fewer bits a denormal has by
// mpfr_subnormalize, which takes the first rounding's direction into account
// and so rounds as if only once.
constexpr mpfr_prec_t kExtendedPrecision = 64;
constexpr mpfr_exp_t kExtendedEmin = -16444;
constexpr mpfr_exp_t kExtendedEmax = 16384;

// Operands are read at the full width of long double, so that any value of
// the extended range converts exactly, whatever type long double is.
constexpr mpfr_prec_t kOperandPrecision = LDBL_MANT_DIG;

// Narrows MPFR's exponent range to the extended one for the lifetime of the
// object, and then puts back the range and the exception flags as they were:
// both are per thread, and nothing else in the process should see a change.
class ExtendedRange {
public:
    ExtendedRange()
        : m_emin(mpfr_get_emin())
        , m_emax(mpfr_get_emax())
        , m_flags(mpfr_flags_save()) {
        mpfr_set_emin(kExtendedEmin);
        mpfr_set_emax(kExtendedEmax);
    }
    ~ExtendedRange() {
        mpfr_set_emin(m_emin);
        mpfr_set_emax(m_emax);
        mpfr_flags_restore(m_flags, MPFR_FLAGS_ALL);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t m_emin;
    mpfr_exp_t m_emax;
    mpfr_flags_t m_flags;
};

// The result of an MPFR operation, given its ternary value (the direction
// of its rounding), rounded into the denormals where it is that small.
long double toExtended(mpfr_t result, int ternary) {
    mpfr_subnormalize(result, ternary, MPFR_RNDN);
    return mpfr_get_ld(result, MPFR_RNDN);
}

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

long double apply(Operation operation, long double a, long double b) {
    const ExtendedRange range;
    // Fixed-size variables on the stack: no allocation per operation.
    MPFR_DECL_INIT(x, kOperandPrecision);
    MPFR_DECL_INIT(y, kOperandPrecision);
    MPFR_DECL_INIT(result, kExtendedPrecision);
    mpfr_set_ld(x, a, MPFR_RNDN);
    mpfr_set_ld(y, b, MPFR_RNDN);
    return toExtended(result, operation(result, x, y, MPFR_RNDN));
}

} // namespace

long double multiply(long double a, long double b) {
    return apply(mpfr_mul, a, b);
}

long double divide(long double a, long double b) {
    return apply(mpfr_div, a, b);
}

long double fromDecimal(bool negative, std::string_view digits, long long exponent) {
    if (digits.empty()) {
        return negative ? -0.0L : 0.0L;
    }
    // Written without a decimal point, so MPFR's reading does not depend on
    // the locale's.
    std::string text = negative ? "-" : "";
    text.append(digits);
    text.push_back('e');
    text.append(std::to_string(exponent));

    const ExtendedRange range;
    MPFR_DECL_INIT(result, kExtendedPrecision);
    const int ternary = mpfr_strtofr(result, text.c_str(), nullptr, 10, MPFR_RNDN);
    return toExtended(result, ternary);
}

} // namespace calc::soft
