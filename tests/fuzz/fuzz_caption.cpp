// The caption format "%-16.16s %.0f-%.0f" on any name and any two values:
// the name cut or padded to exactly 16 characters, one space, then the two
// numbers in the fixed format with no decimals, joined by a hyphen, each
// reading back to its value to within a half.

#include <cmath>
#include <string>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "check.h"
#include "input.h"
#include "reference.h"

namespace {

// Reads one number of a caption back and checks it against its value.
void checkNumber(std::string_view written, long double x, const calc::NumberFormat& fmt,
                 const std::string& caption) {
    fuzzcheck::check(reference::isFixedText(written, 0, fmt.decimalSeparator),
                     "each number has the fixed format's shape", caption);
    if (!std::isfinite(x)) {
        return;
    }
    long double back = 0;
    try {
        back = calc::strToFloat(written, fmt);
    } catch (const calc::EConvertError&) {
        // Only the values next to the extended maximum write digits past it
        // (beyond 1.18973149535723176E4932 rounded to extended).
        fuzzcheck::check(std::fabs(x) > 0xf.fffffffffffffb1p+16380L, "each number reads back",
                         caption);
        return;
    }
    long double allowed = 0.5L;
    if (x != 0) {
        allowed += fuzzinput::significantDigitsError(x, 18);
    }
    fuzzcheck::check(std::fabs(back - x) <= allowed, "each number reads back to its value",
                     caption);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzinput::Reader in(data, size);
    const long double low = in.extended();
    const long double high = in.extended();
    calc::NumberFormat fmt;
    fmt.decimalSeparator = std::string(in.separator());
    const std::string_view name = in.rest();
    // Names are characters: only valid UTF-8 is a name.
    const std::optional<std::u32string> characters = reference::decodeUtf8(name);
    if (!characters) {
        return 0;
    }

    const std::string caption = calc::formatCaption(name, low, high, fmt);
    // The first 16 characters of the name, or all of them and spaces up to 16.
    std::size_t nameBytes = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(16, characters->size()); ++i) {
        const char32_t c = (*characters)[i];
        nameBytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    const std::size_t padding = 16 - std::min<std::size_t>(16, characters->size());
    const std::string head =
        std::string(name.substr(0, nameBytes)) + std::string(padding, ' ') + " ";
    fuzzcheck::check(caption.starts_with(head), "the name is cut or padded to 16 characters",
                     caption);

    // The numbers: the low one may start with a minus, so the hyphen that
    // joins them is the first one after its first character.
    const std::string_view numbers = std::string_view(caption).substr(head.size());
    const std::size_t hyphen = numbers.find('-', 1);
    fuzzcheck::check(hyphen != std::string_view::npos, "a hyphen joins the numbers", caption);
    checkNumber(numbers.substr(0, hyphen), low, fmt, caption);
    checkNumber(numbers.substr(hyphen + 1), high, fmt, caption);
    return 0;
}
