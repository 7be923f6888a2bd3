#include "calc/c_decimal.h"

#include <cstdlib>
#include <locale.h>

namespace calc {

namespace {

// The "C" locale, so that the conversion reads '.' whatever locale the
// toolkit has put the process into.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

long double ReadCDecimal(const char* text) {
    return strtold_l(text, nullptr, cLocale());
}

} // namespace calc
