// The error messages and the text the error box makes of them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calc/errors.h"
#include "case_name.h"

namespace {

using calctest::CaseName;
using calctest::PrintTo;

// Pins down the exact wording of the calculator's exceptions and how errorBoxText finishes a
// message for display. Each parameterised suite feeds rows of a table to a single comparison, so a
// new case needs only a new row. The plain test between them checks the inheritance that handlers
// depend on. No state is shared, so the tests can run in any order.
struct MessageCase {
    std::string_view name;
    // An owned string, so the text outlives the temporary exception it is taken from.
    std::string message;
    std::string_view expected;
};

class MessageText : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageText, IsTheExactText) {
    EXPECT_EQ(GetParam().message, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MessageText,
    testing::Values(
        MessageCase{"NotAFloat", calc::EConvertError::notAFloat("1.2.3").message(),
                    "'1.2.3' is not a valid floating point value"},
        MessageCase{"NotAFloatEmpty", calc::EConvertError::notAFloat("").message(),
                    "'' is not a valid floating point value"},
        MessageCase{"NotAnInteger", calc::EConvertError::notAnInteger("1200 ").message(),
                    "'1200 ' is not a valid integer value"},
        MessageCase{"InvalidOp", calc::EInvalidOp().message(), "Invalid floating point operation"},
        MessageCase{"ZeroDivide", calc::EZeroDivide().message(), "Floating point division by zero"},
        MessageCase{"Overflow", calc::EOverflow().message(), "Floating point overflow"}),
    CaseName());

// The math errors are caught by their common class where a handler treats
// every arithmetic fault alike.
TEST(MathErrors, ShareOneBaseClass) {
    // EXPECT_THROW also accepts a class derived from the one named, so these lines hold only while
    // each error can be caught as its base.
    EXPECT_THROW(throw calc::EZeroDivide(), calc::EMathError);
    EXPECT_THROW(throw calc::EOverflow(), calc::EMathError);
    EXPECT_THROW(throw calc::EInvalidOp(), calc::EMathError);
    // The conversion error is checked against the general Exception only; nothing here ties it to
    // EMathError.
    EXPECT_THROW(throw calc::EConvertError::notAFloat("x"), calc::Exception);
}

struct BoxCase {
    std::string_view name;
    std::string_view message;
    std::string_view expected;
};

class ErrorBoxText : public testing::TestWithParam<BoxCase> {};

// The rule looks at the last character alone: a full stop is added when its code is above that of
// '.' (0x2E).
TEST_P(ErrorBoxText, AppendsAFullStopAfterHigherCharacters) {
    EXPECT_EQ(calc::errorBoxText(GetParam().message), GetParam().expected);
}

// The rows sit on both sides of that limit: '-' (0x2D) and '.' (0x2E) leave the text alone, while
// '/' (0x2F) gets a full stop. The final byte 0xA9 must count as higher too, which fails if it is
// compared as a negative signed char. Empty text has no last character and stays empty.
INSTANTIATE_TEST_SUITE_P(Errors, ErrorBoxText,
                         testing::Values(BoxCase{"ConversionMessage",
                                                 "'1..2' is not a valid floating point value",
                                                 "'1..2' is not a valid floating point value."},
                                         BoxCase{"ZeroDivide", "Floating point division by zero",
                                                 "Floating point division by zero."},
                                         BoxCase{"Empty", "", ""},
                                         BoxCase{"EndsInFullStop", "Done.", "Done."},
                                         BoxCase{"EndsInHyphen", "a-", "a-"},
                                         BoxCase{"EndsInExclamation", "Stop!", "Stop!"},
                                         BoxCase{"EndsInSpace", "trailing ", "trailing "},
                                         BoxCase{"EndsInSlash", "a/", "a/."},
                                         BoxCase{"EndsInDigit", "code 0", "code 0."},
                                         BoxCase{"EndsInQuote", "'x'", "'x'"},
                                         BoxCase{"EndsInNonAscii", "caf\xC3\xA9", "caf\xC3\xA9."}),
                         CaseName());

} // namespace
