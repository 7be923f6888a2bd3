// The fixed format on any extended value and any count of decimals: the text
// has the format's shape, and reading it back gives the value to the
// precision the format keeps (half a unit of the last decimal, or of the
// 18th significant digit where that is coarser).

#include <cmath>
#include <string>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "check.h"
#include "input.h"
#include "reference.h"

namespace {

// The largest value whose 18-digit form still reads back as a finite number:
// 1.18973149535723176E4932 (the extended maximum is 1.189731495357231765...).
// Above it the written digits round past the extended range.
// Written bit for bit: 1.18973149535723176E4932 rounded to extended.
constexpr long double kLargestReadableBack = 0xf.fffffffffffffb1p+16380L;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzinput::Reader in(data, size);
    const long double x = in.extended();
    const int decimals = in.byte() % 8;
    calc::NumberFormat fmt;
    fmt.decimalSeparator = std::string(in.separator());

    const std::string text = calc::formatFixed(x, decimals, fmt);
    const std::string detail = text + " (decimals " + std::to_string(decimals) + ")";
    fuzzcheck::check(reference::isFixedText(text, decimals, fmt.decimalSeparator),
                     "the text has the fixed format's shape", detail);
    if (fuzzcheck::checkNonFiniteText(x, text, detail)) {
        return 0;
    }

    long double back = 0;
    try {
        back = calc::strToFloat(text, fmt);
    } catch (const calc::EConvertError&) {
        fuzzcheck::check(std::fabs(x) > kLargestReadableBack, "the text reads back", detail);
        return 0;
    }
    long double allowed = 0.5L * std::pow(10.0L, -decimals);
    if (x != 0) {
        allowed += fuzzinput::significantDigitsError(x, 18);
    }
    fuzzcheck::check(std::fabs(back - x) <= allowed, "the text reads back to the value", detail);
    // A value written without its minus sign rounds to zero or is zero.
    if (x < 0 && !text.starts_with('-')) {
        fuzzcheck::check(back == 0, "only a value that rounds to zero loses its sign", detail);
    }
    return 0;
}
