// The general format on any extended value: the text has the format's shape
// (15 significant digits, plain or scientific by magnitude), and reading it
// back gives the value to within half a unit of its 15th significant digit.

#include <cmath>
#include <string>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "check.h"
#include "input.h"
#include "reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzinput::Reader in(data, size);
    const long double x = in.extended();
    calc::NumberFormat fmt;
    fmt.decimalSeparator = std::string(in.separator());

    const std::string text = calc::formatGeneral(x, fmt);
    fuzzcheck::check(reference::isGeneralText(text, fmt.decimalSeparator),
                     "the text has the general format's shape", text);
    if (fuzzcheck::checkNonFiniteText(x, text, text)) {
        return 0;
    }
    long double back = 0;
    try {
        back = calc::strToFloat(text, fmt);
    } catch (const calc::EConvertError&) {
        fuzzcheck::fail("the text reads back", text);
    }
    if (x == 0) {
        fuzzcheck::check(text == "0", "zero reads 0", text);
        return 0;
    }
    fuzzcheck::check(std::fabs(back - x) <= fuzzinput::significantDigitsError(x, 15),
                     "the text reads back to the value", text);
    // The sign survives: nothing nonzero rounds to zero at 15 digits.
    fuzzcheck::check(std::signbit(back) == std::signbit(x) && back != 0,
                     "the text keeps the sign and is not zero", text);
    return 0;
}
