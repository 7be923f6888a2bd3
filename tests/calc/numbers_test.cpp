// The number rules: reading and writing numbers, rounding, storing at a
// narrower width, the checked arithmetic, blank removal and the display
// conversion.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "case_name.h"

namespace {

using calc::Extended;
using calctest::CaseName;
using calctest::PrintTo;

// Each test that reads or writes a decimal separator passes its format in, so the expected texts
// do not depend on the locale of the machine.
const calc::NumberFormat kPoint{"."};
const calc::NumberFormat kComma{","};
// U+066B ARABIC DECIMAL SEPARATOR, two bytes in UTF-8.
const calc::NumberFormat kArabic{"\xD9\xAB"};

// Infinity and NaN serve both as inputs that the arithmetic must refuse and as values that the
// formats and the narrowing must let through.
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// Extended values written out bit for bit, so that they mean the same
// whatever the width of long double: the largest (a 64-bit significand of
// ones below 2^16384), the smallest denormal, and the number after 1.
constexpr Extended kExtendedMax = 0xf.fffffffffffffffp+16380L;
// The smallest normal number is 2^-16382 and the significand has 63 bits below its leading one, so
// the last denormal bit is worth 2^-16382 × 2^-63 = 2^-16445.
constexpr Extended kExtendedDenormMin = 0x1p-16445L;
// With a 64-bit significand the last bit of 1 is worth 2^-63. If long double were only a 53-bit
// double, this sum would collapse to 1 and the halfway rows would prove nothing.
constexpr Extended kNextAfterOne = 1 + 0x1p-63L;

// 1 + 2^-64, exactly halfway between 1 and the next extended number.
const std::string kHalfAfterOne =
    "1.0000000000000000000542101086242752217003726400434970855712890625";

// ---------------------------------------------------------------------------
// Floating-point conversion

struct FloatCase {
    // The name and text own their characters because some rows join strings at run time; a
    // string_view of such a temporary would dangle once the table is built.
    std::string name;
    std::string text;
    calc::NumberFormat fmt;
    Extended expected;
};

class StrToFloatReads : public testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatReads, TheCorrectlyRoundedValue) {
    const FloatCase& c = GetParam();
    const Extended value = calc::strToFloat(c.text, c.fmt);
    // The comparison is exact, with no tolerance, because the reader has to return the nearest
    // extended value and being one bit off is a failure.
    EXPECT_EQ(value, c.expected);
    // -0.0 compares equal to 0, so the sign needs a check of its own. Without it "-." and
    // "-1e-5000" would pass even if the minus were lost.
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected));
}

// The rows fix the accepted grammar as well as the rounding. Spaces may surround the number, a
// lone separator counts as zero, and an exponent mark with no digits after it is ignored, so "1E+"
// reads 1. Too small a value is no error: 3.6e-4951 is nearer to the smallest denormal, about
// 3.645e-4951, than to zero, while 1e-5000 becomes a zero that keeps its sign. A zero mantissa
// stays zero however large the exponent.
std::vector<FloatCase> floatCases() {
    const Extended nextAfterOne = kNextAfterOne;
    return {
        {"Integer", "1200", kPoint, 1200},
        {"SpacesAround", " 1 ", kPoint, 1},
        {"ManySpaces", "     2.5     ", kPoint, 2.5L},
        {"LonePoint", ".", kPoint, 0},
        {"SignedLonePoint", "-.", kPoint, -0.0L},
        {"LeadingPoint", ".5", kPoint, 0.5L},
        {"TrailingPoint", "5.", kPoint, 5},
        {"PlusSign", "+3", kPoint, 3},
        {"ExponentWithoutDigits", "1e", kPoint, 1},
        {"CapitalExponentWithoutDigits", "1E", kPoint, 1},
        {"ExponentSignWithoutDigits", "1E+", kPoint, 1},
        {"NegativeExponent", "-12.5e-1", kPoint, -1.25L},
        {"PositiveExponent", "2.5E+3", kPoint, 2500},
        {"PointThenExponent", ".E", kPoint, 0},
        // 0.1 = 0.000110011..., its 64 bits 0xCCCCCCCCCCCCCCCC followed by
        // 1100...: rounded up.
        {"OneTenth", "0.1", kPoint, 0xc.ccccccccccccccdp-7L},
        // 25.4 × 2^59 = 0xCB33333333333333.33...: rounded down.
        {"FactorTwentyFivePointFour", "25.4", kPoint, 0xc.b33333333333333p+1L},
        // Just below 1/3 = 0.0101...: 0xAAAAAAAAAAAAAAAA followed by 1010...
        // (the digits stop 3.3e-31 short of 1/3, far less than the 0.67
        // units of the last bit that follow): rounded up.
        {"ManyFractionDigits", "0.333333333333333333333333333333", kPoint, 0xa.aaaaaaaaaaaaaabp-5L},
        {"HalfwayTiesToEven", kHalfAfterOne, kPoint, 1},
        {"JustAboveHalfway", kHalfAfterOne + "000001", kPoint, nextAfterOne},
        // A nonzero digit far beyond any digit a halfway value can have
        // still decides the rounding.
        {"FarDigitAboveHalfway", kHalfAfterOne + std::string(20000, '0') + "1", kPoint,
         nextAfterOne},
        {"ManyLeadingZeros", std::string(100000, '0') + "1", kPoint, 1},
        {"ManyTrailingZeros", "1." + std::string(100000, '0'), kPoint, 1},
        {"SmallestDenormal", "3.6e-4951", kPoint, kExtendedDenormMin},
        {"TinyReadsZero", "1e-5000", kPoint, 0},
        {"NegativeTinyReadsZero", "-1e-5000", kPoint, -0.0L},
        {"LargestExtended", "1.18973149535723176502e4932", kPoint, kExtendedMax},
        {"ZeroWithHugeExponent", "0e99999999999999999999999", kPoint, 0},
        {"HugeNegativeExponent", "1e-99999999999999999999999", kPoint, 0},
        {"CommaSeparator", "1,5", kComma, 1.5L},
        {"CommaAlone", ",", kComma, 0},
        {"CommaAndExponent", "-2,5e2", kComma, -250},
        {"MultiByteSeparator",
         "1\xD9\xAB"
         "5",
         kArabic, 1.5L},
    };
}

// The rows come from a function through ValuesIn, which copies them, so the returned vector need
// not outlive the registration.
INSTANTIATE_TEST_SUITE_P(Numbers, StrToFloatReads, testing::ValuesIn(floatCases()), CaseName());

struct RefusedCase {
    std::string name;
    std::string text;
    calc::NumberFormat fmt;
};

class StrToFloatRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(StrToFloatRefuses, WithTheWholeTextInTheMessage) {
    const RefusedCase& c = GetParam();
    try {
        // The result is dropped because only the exception counts. An exception of another type is
        // not caught here and makes GoogleTest fail the test.
        calc::strToFloat(c.text, c.fmt);
        ADD_FAILURE() << "read without an error";
    } catch (const calc::EConvertError& e) {
        // The message quotes the text as it was given, blanks included: three spaces give "'   '
        // is not a valid floating point value". Trimming before the message is built would break
        // the OnlySpaces and tab rows.
        EXPECT_EQ(e.message(), "'" + c.text + "' is not a valid floating point value");
    }
}

// Two kinds of failure share one error. Some texts break the grammar: a tab is not accepted as a
// blank, and a space may not follow the sign or split the number. Others are well formed but too
// large: 1.2e4932 lies above the extended maximum of about 1.1897e4932 and is refused instead of
// turning into infinity.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StrToFloatRefuses,
    testing::Values(
        RefusedCase{"Empty", "", kPoint}, RefusedCase{"LoneMinus", "-", kPoint},
        RefusedCase{"LonePlus", "+", kPoint}, RefusedCase{"OnlySpaces", "   ", kPoint},
        RefusedCase{"SignThenSpace", "- 1", kPoint}, RefusedCase{"TabBefore", "\t1", kPoint},
        RefusedCase{"TabAfter", "1\t", kPoint}, RefusedCase{"TwoPoints", "1.2.3", kPoint},
        RefusedCase{"DoublePoint", "1..2", kPoint}, RefusedCase{"SpaceInside", "1 5", kPoint},
        RefusedCase{"SpaceBeforeExponent", "1 e5", kPoint}, RefusedCase{"Letters", "abc", kPoint},
        RefusedCase{"TrailingLetter", "1e5x", kPoint},
        RefusedCase{"ExponentWithoutMantissa", "E5", kPoint},
        RefusedCase{"SignedExponentWithoutMantissa", "-e5", kPoint},
        RefusedCase{"ThousandsSeparator", "1,000", kPoint},
        RefusedCase{"PointUnderCommaSeparator", "1.5", kComma},
        RefusedCase{"HexInteger", "$10", kPoint}, RefusedCase{"Infinity", "INF", kPoint},
        RefusedCase{"BeyondExtended", "1.2e4932", kPoint},
        RefusedCase{"HugeExponent", "1e99999999999999999999", kPoint},
        RefusedCase{"ManyIntegerDigits", std::string(5000, '9'), kPoint}),
    CaseName());

// ---------------------------------------------------------------------------
// Integer conversion

struct IntCase {
    // Views are enough here because the names and texts of these rows are literals, which live as
    // long as the program.
    std::string_view name;
    std::string_view text;
    std::int32_t expected;
};

class StrToIntReads : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntReads, TheValue) {
    EXPECT_EQ(calc::strToInt(GetParam().text), GetParam().expected);
}

// Hexadecimal digits fill a 32-bit pattern that is then read as two's complement, and the sign is
// applied last. $FFFFFFFF is therefore -1 and -$FFFFFFFF is 1, while negating $80000000 wraps back
// to the smallest value. Decimal texts get no such wrap. Leading zeros do not count against the
// width in either base.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StrToIntReads,
    testing::Values(
        IntCase{"Decimal", "1200", 1200}, IntCase{"LeadingSpaces", "  -12", -12},
        IntCase{"PlusSign", "+7", 7}, IntCase{"LeadingZeros", "000000000000042", 42},
        IntCase{"Largest", "2147483647", 2147483647},
        IntCase{"Smallest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
        IntCase{"Dollar", "$10", 16}, IntCase{"LowerX", "x1f", 31}, IntCase{"UpperX", "X1F", 31},
        IntCase{"ZeroX", "0x7fffffff", 2147483647}, IntCase{"ZeroUpperX", "0XAbC", 0xABC},
        IntCase{"HexLeadingZeros", "$000000010", 16},
        IntCase{"HexHighBitNegative", "$80000000", std::numeric_limits<std::int32_t>::min()},
        IntCase{"HexAllOnes", "$FFFFFFFF", -1}, IntCase{"SignAfterTwosComplement", "-$FFFFFFFF", 1},
        IntCase{"NegatedSmallestWraps", "-$80000000", std::numeric_limits<std::int32_t>::min()}),
    CaseName());

// The rows reuse IntCase, but the expected number plays no part here; the zeros only fill the
// field.
class StrToIntRefuses : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntRefuses, WithTheWholeTextInTheMessage) {
    // The copy into a std::string is needed for the message below, which is joined with + from the
    // text and literals.
    const std::string text(GetParam().text);
    try {
        calc::strToInt(text);
        ADD_FAILURE() << "read without an error";
    } catch (const calc::EConvertError& e) {
        EXPECT_EQ(e.message(), "'" + text + "' is not a valid integer value");
    }
}

// Unlike strToFloat, strToInt accepts no space after the number. Range is judged by value:
// 2147483648 is one too many and fails, though a longer text with leading zeros reads well.
// "1E018" is what formatFixed writes for 1e18 with three decimals, so such a text cannot be read
// back as an integer.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StrToIntRefuses,
    testing::Values(IntCase{"TrailingSpace", "1200 ", 0}, IntCase{"Empty", "", 0},
                    IntCase{"LoneMinus", "-", 0}, IntCase{"SignThenSpace", "+ 5", 0},
                    IntCase{"AboveRange", "2147483648", 0}, IntCase{"BelowRange", "-2147483649", 0},
                    IntCase{"FarAboveRange", "11999999860", 0}, IntCase{"Fraction", "12.0", 0},
                    IntCase{"Exponent", "1E018", 0}, IntCase{"DollarAlone", "$", 0},
                    IntCase{"ZeroXAlone", "0x", 0}, IntCase{"NineHexDigits", "$100000000", 0},
                    IntCase{"HexAfterDecimalDigits", "12x3", 0}, IntCase{"Tab", "\t1", 0},
                    IntCase{"SignAfterPrefix", "$-1", 0}),
    CaseName());

TEST(IntToStr, IsPlainDecimal) {
    EXPECT_EQ(calc::intToStr(1200), "1200");
    EXPECT_EQ(calc::intToStr(0), "0");
    EXPECT_EQ(calc::intToStr(-5), "-5");
    // The smallest 64-bit value has no positive counterpart, so an implementation that negated
    // first and then wrote the digits would overflow here.
    EXPECT_EQ(calc::intToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// ---------------------------------------------------------------------------
// Fixed format

struct FixedCase {
    std::string_view name;
    Extended value;
    // The decimals set the digits after the separator and, once the value is written with an
    // exponent, the least number of exponent digits: 1e18 gives "1E18" for 0 and "1E018" for 3.
    int decimals;
    calc::NumberFormat fmt;
    std::string_view expected;
};

class FormatFixed : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixed, Writes) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(calc::formatFixed(c.value, c.decimals, c.fmt), c.expected);
}

// Two roundings follow each other with different tie rules: first to 18 significant digits with
// ties to even, then at the wanted decimal with ties away from zero. The number just below 2.5 is
// about 2.49999999999999999978; the first step makes it 2.50000000000000000 and the second makes
// it 3. The exponent form is chosen after the first step, so 999999999999999999.6 becomes "1E18".
// A result of zero loses its minus. The single nearest 0.0025 lies slightly below it and so gives
// 0.002.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatFixed,
    testing::Values(
        FixedCase{"ThirdRoundsUp", 800.0L * 4 / 3, 0, kPoint, "1067"},
        FixedCase{"SmallPositiveToZero", 0.4L, 0, kPoint, "0"},
        FixedCase{"SmallNegativeLosesSign", -0.4L, 0, kPoint, "0"},
        FixedCase{"NegativeZero", -0.0L, 3, kPoint, "0.000"},
        FixedCase{"TieAwayFromZero", 2.5L, 0, kPoint, "3"},
        FixedCase{"NegativeTieAwayFromZero", -2.5L, 0, kPoint, "-3"},
        FixedCase{"HalfToOne", 0.5L, 0, kPoint, "1"},
        FixedCase{"SingleBelowTie", static_cast<float>(0.0025), 3, kPoint, "0.002"},
        FixedCase{"ExactTieThreeDecimals", 0.0625L, 3, kPoint, "0.063"},
        FixedCase{"ThreeDecimals", 1270.0L / 13, 3, kPoint, "97.692"},
        FixedCase{"PadsDecimals", 6, 3, kPoint, "6.000"},
        FixedCase{"CarryIntoIntegerPart", 9.9996L, 3, kPoint, "10.000"},
        FixedCase{"NegativeThreeDecimalsToZero", -0.0004L, 3, kPoint, "0.000"},
        FixedCase{"TinyToZero", 1e-300L, 3, kPoint, "0.000"},
        FixedCase{"CommaSeparator", 1270.0L / 13, 3, kComma, "97,692"},
        FixedCase{"NoSeparatorWithoutDecimals", 1234567.0L, 0, kComma, "1234567"},
        // The value is cut to 18 significant digits first, so the digits
        // beyond them never take part in the rounding at the decimal.
        FixedCase{"ReductionRoundsNinesUp", std::nextafter(2.5L, 0.0L), 0, kPoint, "3"},
        FixedCase{"ReductionRoundsNinesUpBelowOne", std::nextafter(0.5L, 0.0L), 0, kPoint, "1"},
        FixedCase{"ReductionTieToEvenDown", 100000000000000000.5L, 0, kPoint, "100000000000000000"},
        FixedCase{"ReductionTieToEvenUp", 100000000000000001.5L, 0, kPoint, "100000000000000002"},
        FixedCase{"EighteenDigitsKept", 123456789012345678.0L, 3, kPoint, "123456789012345678.000"},
        FixedCase{"OneE18", 1e18L, 0, kPoint, "1E18"},
        FixedCase{"OneE18ThreeDecimals", 1e18L, 3, kPoint, "1E018"},
        FixedCase{"ScientificKeepsDigits", 1.5e18L, 3, kComma, "1,5E018"},
        FixedCase{"ReductionReachesOneE18", 999999999999999999.6L, 0, kPoint, "1E18"},
        FixedCase{"NegativeScientific", -2.5e20L, 0, kPoint, "-2.5E20"},
        FixedCase{"WideExponent", 1e100L, 3, kPoint, "1E100"},
        FixedCase{"Infinity", kInf, 3, kPoint, "INF"},
        FixedCase{"NegativeInfinity", -kInf, 0, kPoint, "-INF"},
        FixedCase{"NotANumber", kNaN, 3, kPoint, "NAN"}),
    CaseName());

// ---------------------------------------------------------------------------
// Caption format

TEST(FormatCaption, PadsTheNameToSixteen) {
    // The name is padded with 8 spaces to 16 characters and one more space always follows, which
    // puts the first number in column 18.
    EXPECT_EQ(calc::formatCaption("Aluminum", 300, 800, kPoint), "Aluminum         300-800");
    // Both numbers follow the rules of the fixed format without decimals: 2.5 is a tie and goes up
    // to 3, and 1e18 switches to the exponent form.
    EXPECT_EQ(calc::formatCaption("stainless steel", 2.5L, 1e18L, kPoint),
              "stainless steel  3-1E18");
}

TEST(FormatCaption, CutsALongName) {
    // The 21 letters are cut after P, the sixteenth, and the separating space is still added.
    EXPECT_EQ(calc::formatCaption("ABCDEFGHIJKLMNOPQRSTU", 1, 2, kPoint), "ABCDEFGHIJKLMNOP 1-2");
    // Characters, not bytes: sixteen two-byte letters stay whole.
    std::string accented;
    for (int i = 0; i < 20; ++i) {
        accented += "\xC3\xA9";
    }
    // Sixteen letters of two bytes each take 32 bytes, hence substr(0, 32). Cutting at 16 bytes
    // would keep only eight of them.
    EXPECT_EQ(calc::formatCaption(accented, 1, 2, kPoint), accented.substr(0, 32) + " 1-2");
    // Padding counts characters too: one letter of two bytes gets 15 spaces, not 14.
    EXPECT_EQ(calc::formatCaption("\xC3\xA9", 1, 2, kPoint),
              "\xC3\xA9" + std::string(15, ' ') + " 1-2");
}

// ---------------------------------------------------------------------------
// General format

struct GeneralCase {
    std::string_view name;
    Extended value;
    calc::NumberFormat fmt;
    std::string_view expected;
};

class FormatGeneral : public testing::TestWithParam<GeneralCase> {};

// Each value is written with at most 15 significant digits and no trailing zeros, so the caller
// gives no number of decimals.
TEST_P(FormatGeneral, Writes) {
    const GeneralCase& c = GetParam();
    EXPECT_EQ(calc::formatGeneral(c.value, c.fmt), c.expected);
}

// The choice between plain and exponent form looks at the value after rounding to 15 digits: plain
// from 0.0001 up to 999999999999999, with an exponent outside that. So 0.00009999999999999999
// rounds to 0.0001 and stays plain, while 999999999999999.5 rounds up to 1E15 and leaves the plain
// range. Ties go away from zero, and the exponent is not padded.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatGeneral,
    testing::Values(GeneralCase{"Factor", 25.4L, kPoint, "25.4"},
                    GeneralCase{"FifteenDigits", 1 / 25.4L, kPoint, "0.0393700787401575"},
                    GeneralCase{"TwoThirds", 2.0L / 3, kPoint, "0.666666666666667"},
                    GeneralCase{"Integer", 100, kPoint, "100"}, GeneralCase{"Zero", 0, kPoint, "0"},
                    GeneralCase{"NegativeZero", -0.0L, kPoint, "0"},
                    GeneralCase{"Negative", -12.75L, kPoint, "-12.75"},
                    GeneralCase{"CommaSeparator", 12.7L, kComma, "12,7"},
                    GeneralCase{"SmallestPlain", 0.0001L, kPoint, "0.0001"},
                    GeneralCase{"RoundsUpIntoPlain", 0.00009999999999999999L, kPoint, "0.0001"},
                    GeneralCase{"BelowPlain", 0.00001L, kPoint, "1E-5"},
                    GeneralCase{"BelowPlainWithDigits", -1.5e-5L, kPoint, "-1.5E-5"},
                    GeneralCase{"ScientificSeparator", 1.5e-5L, kComma, "1,5E-5"},
                    GeneralCase{"LargestPlain", 999999999999999.0L, kPoint, "999999999999999"},
                    GeneralCase{"FifteenDigitTieAwayFromZero", 123456789012345.5L, kPoint,
                                "123456789012346"},
                    GeneralCase{"RoundsUpOutOfPlain", 999999999999999.5L, kPoint, "1E15"},
                    GeneralCase{"OneE15", 1e15L, kPoint, "1E15"},
                    GeneralCase{"LargeExponent", 1e100L, kPoint, "1E100"},
                    GeneralCase{"TinyNegative", -1e-100L, kPoint, "-1E-100"},
                    GeneralCase{"Infinity", kInf, kPoint, "INF"},
                    GeneralCase{"NegativeInfinity", -kInf, kPoint, "-INF"},
                    GeneralCase{"NotANumber", kNaN, kPoint, "NAN"}),
    CaseName());

// ---------------------------------------------------------------------------
// Rounding to integer

struct RoundCase {
    std::string_view name;
    Extended value;
    std::int64_t expected;
};

// The fixture shares its name with nothing in scope but resembles calc::roundToInt, whose rule
// differs from formatFixed: 2.5 gives 2 here and "3" there.
class RoundToInt : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt, TiesGoToEven) {
    EXPECT_EQ(calc::roundToInt(GetParam().value), GetParam().expected);
}

// The two limits of the range are exact only with a 64-bit significand. As a double,
// 9223372036854775807 would round to 2^63 and fall out of range.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RoundToInt,
    testing::Values(RoundCase{"TwoAndAHalf", 2.5L, 2}, RoundCase{"ThreeAndAHalf", 3.5L, 4},
                    RoundCase{"NegativeTwoAndAHalf", -2.5L, -2},
                    RoundCase{"NegativeThreeAndAHalf", -3.5L, -4}, RoundCase{"Half", 0.5L, 0},
                    RoundCase{"NegativeHalf", -0.5L, 0}, RoundCase{"AboveHalf", 0.5000001L, 1},
                    RoundCase{"BelowHalf", 2.4999999L, 2}, RoundCase{"Negative", -7.6L, -8},
                    RoundCase{"LargestInt64", 9223372036854775807.0L,
                              std::numeric_limits<std::int64_t>::max()},
                    RoundCase{"SmallestInt64", -9223372036854775808.0L,
                              std::numeric_limits<std::int64_t>::min()}),
    CaseName());

TEST(RoundToInt, FailsWithoutAnInt64) {
    // NaN, the infinities and finite values out of range raise the same error, so no saturated or
    // wrapped integer is returned for them.
    EXPECT_THROW(calc::roundToInt(kNaN), calc::EInvalidOp);
    EXPECT_THROW(calc::roundToInt(kInf), calc::EInvalidOp);
    EXPECT_THROW(calc::roundToInt(-kInf), calc::EInvalidOp);
    EXPECT_THROW(calc::roundToInt(9223372036854775808.0L), calc::EInvalidOp);
    // Halfway below 2^63 the tie goes to the even 2^63, which has no int64.
    EXPECT_THROW(calc::roundToInt(9223372036854775807.5L), calc::EInvalidOp);
    // -2^63 - 1 needs exactly 64 bits, so the literal is not rounded to the valid -2^63 before the
    // call.
    EXPECT_THROW(calc::roundToInt(-9223372036854775809.0L), calc::EInvalidOp);
}

// ---------------------------------------------------------------------------
// Blank removal

struct StripCase {
    std::string name;
    std::string text;
    std::string expected;
};

// The fixture has the same name as the function it tests, so the call needs its calc:: qualifier;
// without it the name would mean this class.
class StripBlanks : public testing::TestWithParam<StripCase> {};

TEST_P(StripBlanks, Keeps) {
    EXPECT_EQ(calc::StripBlanks(GetParam().text), GetParam().expected);
}

std::vector<StripCase> stripCases() {
    // The digits run 0 to 9 over and over, so a result that starts at a wrong place or drops a
    // digit differs from the expected one. A single repeated letter would hide that.
    const std::string digits250 = [] {
        std::string s;
        for (int i = 0; i < 250; ++i) {
            s.push_back(static_cast<char>('0' + i % 10));
        }
        return s;
    }();
    const std::string e = "\xC3\xA9"; // é, two bytes
    // Only spaces and tabs are removed, and the limit of 200 characters applies to what is left:
    // 300 leading spaces use up none of it. In CountsCharactersNotBytes the result has 200
    // characters but 201 bytes, and the second é is dropped whole.
    return {
        {"SpaceAndTab", "1 2\t3", "123"},
        {"OnlyBlanks", " \t \t", ""},
        {"OtherWhiteSpaceKept", "1\n2\r3", "1\n2\r3"},
        {"FirstTwoHundred", digits250, digits250.substr(0, 200)},
        {"BlanksDoNotCount", std::string(300, ' ') + digits250, digits250.substr(0, 200)},
        {"CountsCharactersNotBytes", std::string(199, 'a') + e + e, std::string(199, 'a') + e},
        {"NeverCutsACharacter", std::string(200, 'a') + e, std::string(200, 'a')},
    };
}

INSTANTIATE_TEST_SUITE_P(Numbers, StripBlanks, testing::ValuesIn(stripCases()), CaseName());

// ---------------------------------------------------------------------------
// Storing at a narrower width

TEST(StoreSingle, RoundsToNearest) {
    // The value 0.1L is not a single, so equality with 0.1f shows that the store rounds to the
    // nearest one.
    EXPECT_EQ(calc::storeSingle(0.1L), 0.1f);
    EXPECT_EQ(calc::storeSingle(FLT_MAX), FLT_MAX);
    // Just below halfway to the next power of two still rounds down.
    EXPECT_EQ(calc::storeSingle(static_cast<Extended>(FLT_MAX) + 0x1p103L - 0x1p80L), FLT_MAX);
    EXPECT_EQ(calc::storeSingle(-static_cast<Extended>(FLT_MAX)), -FLT_MAX);
    // Underflow is no error.
    EXPECT_EQ(calc::storeSingle(1e-50L), 0.0f);
    // 2^-149 is the last value that a single can hold above zero, and it must come through
    // unchanged, not be flushed to zero as a denormal.
    EXPECT_EQ(calc::storeSingle(0x1p-149L), std::numeric_limits<float>::denorm_min());
}

TEST(StoreSingle, OverflowsWhenTheValueBecomesInfinite) {
    // FLT_MAX is 2^128 - 2^104, so adding 2^103 lands exactly halfway to 2^128. The tie goes to
    // the even neighbour, 2^128, which a single cannot hold. This is the smallest positive value
    // that overflows.
    EXPECT_THROW(calc::storeSingle(static_cast<Extended>(FLT_MAX) + 0x1p103L), calc::EOverflow);
    EXPECT_THROW(calc::storeSingle(1e39L), calc::EOverflow);
    EXPECT_THROW(calc::storeSingle(-1e39L), calc::EOverflow);
    EXPECT_THROW(calc::storeSingle(std::numeric_limits<Extended>::max()), calc::EOverflow);
}

TEST(StoreSingle, PassesInfinityAndNaNThrough) {
    // Overflow means that a finite value became infinite by narrowing. A value that was infinite
    // before the store is not an error.
    EXPECT_EQ(calc::storeSingle(kInf), std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(calc::storeSingle(kNaN)));
}

TEST(StoreDouble, OverflowsOnlyBeyondTheDoubleRange) {
    EXPECT_EQ(calc::storeDouble(DBL_MAX), DBL_MAX);
    // DBL_MAX is 2^1024 - 2^971, whose last bit is worth 2^971. Adding 2^969 is a quarter of that
    // unit and rounds back down.
    EXPECT_EQ(calc::storeDouble(static_cast<Extended>(DBL_MAX) + 0x1p969L), DBL_MAX);
    // 2^970 is half a unit, a tie that goes to the even 2^1024 and so beyond the double range.
    EXPECT_THROW(calc::storeDouble(static_cast<Extended>(DBL_MAX) + 0x1p970L), calc::EOverflow);
    EXPECT_THROW(calc::storeDouble(-1e309L), calc::EOverflow);
    EXPECT_EQ(calc::storeDouble(1e-400L), 0.0);
}

// ---------------------------------------------------------------------------
// Checked arithmetic

TEST(Divide, RaisesTheFaults) {
    EXPECT_EQ(calc::divide(1, 4), 0.25L);
    // A zero divisor raises EZeroDivide only under a nonzero number, and the sign of the zero does
    // not matter. Zero by zero has no defined value and is EInvalidOp, so the order of the checks
    // in divide matters.
    EXPECT_THROW(calc::divide(1, 0), calc::EZeroDivide);
    EXPECT_THROW(calc::divide(-1, -0.0L), calc::EZeroDivide);
    EXPECT_THROW(calc::divide(0, 0), calc::EInvalidOp);
    // A NaN operand is refused on either side, unlike in storeSingle, which passes it through.
    EXPECT_THROW(calc::divide(kNaN, 1), calc::EInvalidOp);
    EXPECT_THROW(calc::divide(1, kNaN), calc::EInvalidOp);
    EXPECT_THROW(calc::divide(kInf, kInf), calc::EInvalidOp);
    // Halving the divisor doubles the largest value, so a finite quotient out of range raises the
    // error instead of returning infinity.
    EXPECT_THROW(calc::divide(std::numeric_limits<Extended>::max(), 0.5L), calc::EOverflow);
}

TEST(Divide, UnderflowIsNoError) {
    // The smallest normal number divided by 4 is 2^-16384, a denormal. The two checks below place
    // it between zero and the normal range, so it was neither flushed nor raised as an error.
    const Extended tiny = calc::divide(std::numeric_limits<Extended>::min(), 4);
    EXPECT_GT(tiny, 0);
    EXPECT_LT(tiny, std::numeric_limits<Extended>::min());
    EXPECT_EQ(calc::divide(1, std::numeric_limits<Extended>::max()),
              1 / std::numeric_limits<Extended>::max());
}

TEST(Multiply, RaisesTheFaults) {
    EXPECT_EQ(calc::multiply(300, 4), 1200);
    EXPECT_THROW(calc::multiply(std::numeric_limits<Extended>::max(), 2), calc::EOverflow);
    EXPECT_THROW(calc::multiply(kNaN, 2), calc::EInvalidOp);
    // Infinity times zero has no defined value, as with the NaN above, so it is an invalid
    // operation and not an overflow.
    EXPECT_THROW(calc::multiply(kInf, 0), calc::EInvalidOp);
    EXPECT_EQ(calc::multiply(std::numeric_limits<Extended>::min(), 0.5L),
              std::numeric_limits<Extended>::min() / 2);
}

// Results rounded to the 64-bit significand and the exponent range of the
// extended type, and then, where the row says so, stored at a narrower
// width. Each exact result lies where a wider significand or range would
// give another value.

enum class Width { Extended, Double, Single };

struct RoundedCase {
    std::string_view name;
    // A function pointer lets one table hold products and quotients; each row names calc::multiply
    // or calc::divide.
    Extended (*operation)(Extended, Extended);
    Extended a;
    Extended b;
    Width stored;
    Extended expected;
};

class RoundedArithmetic : public testing::TestWithParam<RoundedCase> {};

TEST_P(RoundedArithmetic, GivesTheExtendedResult) {
    const RoundedCase& c = GetParam();
    // Despite its name, this value has already been rounded once, to the 64-bit significand. The
    // narrower store below rounds it a second time, and the last two rows depend on both roundings
    // taking place in this order.
    const Extended exact = c.operation(c.a, c.b);
    Extended result = exact;
    if (c.stored == Width::Double) {
        result = calc::storeDouble(exact);
    } else if (c.stored == Width::Single) {
        result = calc::storeSingle(exact);
    }
    // A stored single or double is widened back to Extended without loss, so one exact comparison
    // serves all three widths.
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(std::signbit(result), std::signbit(c.expected));
}

// The operands have to fit 64 bits exactly, or the compiler would round the literals and move the
// ties. The first factor of ProductStoredAsSingle is (1 + 3 × 2^-24)(1 + 2^-35) multiplied out: 1
// + 3 × 2^-24 + 2^-35 + 3 × 2^-59, which ends well above the last bit, 2^-63.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RoundedArithmetic,
    testing::Values(
        // (2^32 + 1)^2 = 2^64 + 2^33 + 1: 65 bits, the last one exactly half a
        // unit. The tie goes to the even 2^64 + 2^33 (significand 2^63 + 2^32).
        RoundedCase{"ProductTieToEvenDown", calc::multiply, 4294967297.0L, 4294967297.0L,
                    Width::Extended, 0x1p64L + 0x1p33L},
        // (2^32 + 1)(2^32 + 3) = 2^64 + 2^34 + 3, halfway between 2^64 + 2^34 + 2
        // (odd significand) and 2^64 + 2^34 + 4 (even): up.
        RoundedCase{"ProductTieToEvenUp", calc::multiply, 4294967297.0L, 4294967299.0L,
                    Width::Extended, 0x1p64L + 0x1p34L + 4},
        // 1/3 = 0.0101...: the 64 bits 0xAAAAAAAAAAAAAAAA, then 0.67 of a unit.
        RoundedCase{"QuotientRoundsAtSixtyFourBits", calc::divide, 1, 3, Width::Extended,
                    0xa.aaaaaaaaaaaaaabp-5L},
        // A quotient is never exactly halfway between two normal numbers, but
        // among the denormals it can be: 3 × 2^-16445 / 2 is 1.5 units of the
        // smallest denormal, and 5 × 2^-16445 / 2 is 2.5; both go to 2 units.
        RoundedCase{"QuotientTieAmongDenormalsUp", calc::divide, 0x3p-16445L, 2, Width::Extended,
                    0x1p-16444L},
        RoundedCase{"QuotientTieAmongDenormalsDown", calc::divide, 0x5p-16445L, 2, Width::Extended,
                    0x1p-16444L},
        // 2^-16382 × 1.5 × 2^-63 = 1.5 × 2^-16445: a denormal tie, up to 2^-16444.
        RoundedCase{"ProductIntoTheDenormals", calc::multiply, 0x1p-16382L, 0x1.8p-63L,
                    Width::Extended, 0x1p-16444L},
        // 2^-16382 × 2^-64 = 2^-16446, half the smallest denormal: to the even 0,
        // keeping the sign.
        RoundedCase{"ProductUnderflowsToZero", calc::multiply, 0x1p-16382L, 0x1p-64L,
                    Width::Extended, 0},
        RoundedCase{"NegativeProductUnderflowsToZero", calc::multiply, -0x1p-16382L, 0x1p-64L,
                    Width::Extended, -0.0L},
        // (1 + 3 × 2^-24)(1 + 2^-35) × (1 - 2^-35) = (1 + 3 × 2^-24)(1 - 2^-70):
        // 2^-70 is far below half a unit at 64 bits, so the product is
        // 1 + 3 × 2^-24 exactly, halfway between the singles 1 + 2^-23 (odd)
        // and 1 + 2^-22 (even): stored as 1 + 2^-22. Kept any wider, it would
        // lie below the tie and be stored as 1 + 2^-23.
        RoundedCase{"ProductStoredAsSingle", calc::multiply, 0x8.00001801000003p-3L, 1 - 0x1p-35L,
                    Width::Single, 1 + 0x1p-22L},
        // (1 - 2^-47 + 2^-53) / (1 - 2^-47) = 1 + 2^-53 + 2^-100 + ...: at 64 bits
        // exactly 1 + 2^-53, halfway between the doubles 1 and 1 + 2^-52 (odd):
        // stored as 1. Kept any wider, it would lie above the tie and be
        // stored as 1 + 2^-52.
        RoundedCase{"QuotientStoredAsDouble", calc::divide, 1 - 0x1p-47L + 0x1p-53L, 1 - 0x1p-47L,
                    Width::Double, 1}),
    CaseName());

// 2^16384 itself is not an extended value, so the operands are written as 2^16383 times a factor
// just below 2: 2^16383 × (2 - 2^-41) equals (1 - 2^-42) × 2^16384. The two calls differ by one
// last bit of the second factor, which separates the overflow from the largest results still
// allowed.
TEST(Multiply, OverflowsBeyondTheExtendedRange) {
    // (1 - 2^-42) 2^16384 × (1 + 2^-42) = (1 - 2^-84) 2^16384: within 2^-84 of
    // 2^16384, less than half a unit of the largest extended value (2^-65),
    // so it rounds to 2^16384, beyond the range.
    EXPECT_THROW(calc::multiply(0x1p16383L * (2 - 0x1p-41L), 1 + 0x1p-42L), calc::EOverflow);
    // (1 - 2^-42)(1 + 2^-42 - 2^-63) = 1 - 2^-63 - 2^-84 + 2^-105 rounds to
    // 1 - 2^-63: the product stays within the range.
    EXPECT_EQ(calc::multiply(0x1p16383L * (2 - 0x1p-41L), 1 + 0x1p-42L - 0x1p-63L),
              0x1p16383L * (2 - 0x1p-62L));
}

// ---------------------------------------------------------------------------
// Display conversion

TEST(Units, FactorIsTheNearestExtendedValueTo254) {
    // Exact equality rules out a factor that was first rounded to double. The reader used for
    // comparison is itself held to the bits of 25.4 in the FactorTwentyFivePointFour row.
    EXPECT_EQ(calc::kMillimetresPerInch, calc::strToFloat("25.4", kPoint));
}

TEST(Units, MultipliesByTheFactorInMetricModeOnly) {
    EXPECT_EQ(calc::units(300, false), 300.0);
    // The extended factor lies a little below 25.4, but the error is far too small to survive
    // rounding to double, so 300 gives exactly 7620.
    EXPECT_EQ(calc::units(300, true), 7620.0);
    EXPECT_EQ(calc::units(0.005, false), 0.005);
    // DBL_MAX × 25.4 is about 4.6e309, well within the extended range but beyond double, so this
    // error shows that the result is held to the double range.
    EXPECT_THROW(calc::units(DBL_MAX, true), calc::EOverflow);
}

} // namespace
