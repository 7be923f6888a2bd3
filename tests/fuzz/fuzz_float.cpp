// The floating-point conversion on any text: it accepts exactly the texts of
// its grammar whose value lies in the extended range, and reads each to the
// correctly rounded extended value; a refusal names the whole text.

#include <array>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "check.h"
#include "reference.h"

namespace {

// The separators a locale may give: one or two bytes.
constexpr std::array<std::string_view, 4> kSeparators{".", ",", "\xd9\xab", "\xc2\xb7"};

bool sameBits(long double a, long double b) {
#if LDBL_MANT_DIG == 64
    // Only the 80 bits of the value; the padding after them is undefined.
    return std::memcmp(&a, &b, 10) == 0;
#else
    return std::memcmp(&a, &b, sizeof a) == 0;
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view separator = kSeparators[data[0] % kSeparators.size()];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    calc::NumberFormat fmt;
    fmt.decimalSeparator = std::string(separator);

    const std::optional<reference::FloatText> parts = reference::recogniseFloat(text, separator);
    const std::optional<long double> expected = reference::readFloat(text, separator);
    try {
        const long double value = calc::strToFloat(text, fmt);
        fuzzcheck::check(parts.has_value(), "an accepted text matches the grammar", text);
        fuzzcheck::check(expected.has_value(), "an accepted text lies in the extended range", text);
        fuzzcheck::check(sameBits(value, *expected), "the value is the correctly rounded one",
                         text);
    } catch (const calc::EConvertError& refused) {
        fuzzcheck::check(!expected.has_value(), "a text of the grammar in range is accepted", text);
        fuzzcheck::check(
            refused.message() ==
                fuzzcheck::upToZeroByte("'" + text + "' is not a valid floating point value"),
            "the refusal names the whole text", text);
    }
    return 0;
}
