// The integer conversion on any text agrees with a plain reading of the
// decimal and hexadecimal forms, and a refusal names the whole text.

#include <cstdint>
#include <string>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "check.h"
#include "reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = reference::readInt(text);
    try {
        const std::int32_t value = calc::strToInt(text);
        fuzzcheck::check(expected.has_value(), "an accepted text is an integer", text);
        fuzzcheck::check(value == *expected, "the value is the reference reading", text);
    } catch (const calc::EConvertError& refused) {
        fuzzcheck::check(!expected.has_value(), "an integer text is accepted", text);
        fuzzcheck::check(refused.message() ==
                             fuzzcheck::upToZeroByte("'" + text + "' is not a valid integer value"),
                         "the refusal names the whole text", text);
    }
    return 0;
}
