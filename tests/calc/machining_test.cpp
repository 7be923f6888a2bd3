// Spindle speeds, feed rates and the conversions of the unit switch.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/machining.h"
#include "calc/materials.h"
#include "case_name.h"

namespace {

using calctest::CaseName;
using calctest::PrintTo;

// Checks the calculator's arithmetic from the texts a user types to the texts shown in return.
// Diameters are read into inches and feed the spindle speeds; speeds, chip loads and teeth give
// the feed rates; the last group converts values when the unit changes. Most checks are tables run
// through one comparison each, with exact expected values and no tolerance, so a change in
// rounding or precision shows up as a failure. The number format is passed to each call that reads
// or writes decimals, so no test depends on the system's locale.
const calc::NumberFormat kPoint{"."};
// The decimal comma must work in both directions: it is used for reading \"3200,5\" as well as for
// writing \"312,000\", which here means 312 with three decimals.
const calc::NumberFormat kComma{","};

// ---------------------------------------------------------------------------
// Diameter

struct DiameterCase {
    std::string_view name;
    std::string_view text;
    bool metric;
    // Single precision like the result, so the comparison is exact.
    float expected;
};

class DiameterInches : public testing::TestWithParam<DiameterCase> {};

TEST_P(DiameterInches, Reads) {
    const DiameterCase& c = GetParam();
    EXPECT_EQ(calc::diameterInches(c.text, c.metric, kPoint), c.expected);
}

// Blanks are dropped wherever they stand, so \"0. 5\" reads as 0.5, and text with no digits, such
// as \"\" or \".\", gives 0 instead of an error. Metric input is divided by 25.4; the expected
// value for 10 mm is worked out in long double and rounded to float once, at the end.
INSTANTIATE_TEST_SUITE_P(Machining, DiameterInches,
                         testing::Values(DiameterCase{"Inch", "1", false, 1.0f},
                                         DiameterCase{"BlanksAround", " 1\t ", false, 1.0f},
                                         DiameterCase{"BlanksInside", "0. 5", false, 0.5f},
                                         DiameterCase{"Empty", "", false, 0.0f},
                                         DiameterCase{"OnlyBlanks", "  ", false, 0.0f},
                                         DiameterCase{"LonePoint", ".", false, 0.0f},
                                         DiameterCase{"Negative", "-2", false, -2.0f},
                                         DiameterCase{"SingleRounding", "0.001", false, 0.001f},
                                         DiameterCase{"MetricInch", "25.4", true, 1.0f},
                                         DiameterCase{"MetricTen", "10", true,
                                                      static_cast<float>(10 / 25.4L)}),
                         CaseName());

// A try block is used because the message is checked as well as the type; ADD_FAILURE reports the
// case where nothing is thrown. Unlike a lone point, a lone minus sign is refused.
TEST(DiameterInches, RefusesTextThatIsNotANumber) {
    try {
        calc::diameterInches(" 1..2 ", false, kPoint);
        ADD_FAILURE() << "read without an error";
    } catch (const calc::EConvertError& e) {
        // The blanks are gone before the conversion sees the text.
        EXPECT_EQ(e.message(), "'1..2' is not a valid floating point value");
    }
    EXPECT_THROW(calc::diameterInches("-", false, kPoint), calc::EConvertError);
    EXPECT_THROW(calc::diameterInches("1a", true, kPoint), calc::EConvertError);
}

// The largest float is about 3.4e38, so 1e39 does not fit. In the metric case 1e39 / 25.4 is about
// 3.9e37, which would fit, yet the overflow is still expected: the limit applies to the number as
// typed, before the conversion to inches.
TEST(DiameterInches, OverflowsBeyondSinglePrecision) {
    EXPECT_THROW(calc::diameterInches("1e39", false, kPoint), calc::EOverflow);
    EXPECT_THROW(calc::diameterInches("1e39", true, kPoint), calc::EOverflow);
}

// ---------------------------------------------------------------------------
// Spindle speeds

enum class Tool { Hss, Carbide };

struct SpeedCase {
    std::string_view name;
    Tool tool;
    // Zero-based position in the speed table of the chosen tool, so reordering a table changes
    // which material a row tests.
    std::size_t material;
    std::string_view diameter;
    bool metric;
    // Compared as text, because the rounding to a whole number is part of what is checked.
    std::string_view low;
    std::string_view high;
};

class SpindleSpeed : public testing::TestWithParam<SpeedCase> {};

// Follows the whole path from diameter text to displayed speed. The result is four times the table
// speed divided by the diameter in inches, so halving the diameter doubles both figures.
TEST_P(SpindleSpeed, LowAndHigh) {
    const SpeedCase& c = GetParam();
    // The tool picks the table, and at() checks the index against the table's size.
    const calc::TSpeedRange& range =
        (c.tool == Tool::Hss ? calc::HssSpeeds : calc::CarbideSpeeds).at(c.material);
    const float diameter = calc::diameterInches(c.diameter, c.metric, kPoint);
    EXPECT_EQ(calc::formatFixed(calc::spindleSpeed(range.LowSpeed, diameter), 0, kPoint), c.low);
    EXPECT_EQ(calc::formatFixed(calc::spindleSpeed(range.HighSpeed, diameter), 0, kPoint), c.high);
}

// At three inches 3200 / 3 is 1066.67 and shows as 1067, while 400 / 3 is 133.33 and shows as 133.
// For 1e-7 the result is 11999999860 and not 12000000000, because the diameter is held as a float,
// whose nearest value is about 1.0000000117e-7. A diameter of 25.4 mm must give the same speeds as
// one inch.
INSTANTIATE_TEST_SUITE_P(
    Machining, SpindleSpeed,
    testing::Values(
        SpeedCase{"HssAluminumOneInch", Tool::Hss, 0, "1", false, "1200", "3200"},
        SpeedCase{"HssAluminumHalfInch", Tool::Hss, 0, "0.5", false, "2400", "6400"},
        SpeedCase{"HssAluminumThreeInches", Tool::Hss, 0, "3", false, "400", "1067"},
        SpeedCase{"HssAluminumThousandth", Tool::Hss, 0, "0.001", false, "1200000", "3200000"},
        SpeedCase{"HssAluminumBeyondInteger", Tool::Hss, 0, "1e-7", false, "11999999860",
                  "31999999626"},
        SpeedCase{"CarbideStainlessOneInch", Tool::Carbide, 7, "1", false, "400", "1200"},
        SpeedCase{"CarbideStainlessThreeInches", Tool::Carbide, 7, "3", false, "133", "400"},
        SpeedCase{"MetricInch", Tool::Hss, 0, "25.4", true, "1200", "3200"},
        SpeedCase{"MetricTenMillimetres", Tool::Hss, 0, "10", true, "3048", "8128"},
        SpeedCase{"CarbideAluminumMetric", Tool::Carbide, 0, "25.4", true, "4000", "8000"}),
    CaseName());

// An empty diameter field reads as 0, so this is the error that such a field leads to, in place of
// an infinite speed.
TEST(SpindleSpeed, ZeroDiameterIsADivisionByZero) {
    EXPECT_THROW(calc::spindleSpeed(300, 0.0f), calc::EZeroDivide);
}

struct SpinCase {
    std::string_view name;
    std::string_view text;
    // 64 bits wide, so that the saturated results can be told apart from the largest 32-bit
    // integer.
    std::int64_t expected;
};

class SpinValueOfSpeedText : public testing::TestWithParam<SpinCase> {};

TEST_P(SpinValueOfSpeedText, Reads) {
    EXPECT_EQ(calc::spinValueOfSpeedText(GetParam().text, kPoint), GetParam().expected);
}

// 2147483647 is returned unchanged. 11999999860 would fit in 64 bits, but it is beyond a 32-bit
// integer and so becomes the largest 64-bit value; numbers too low become the smallest. The
// exponent form \"1E018\" has to be recognised as a number for this to work.
INSTANTIATE_TEST_SUITE_P(
    Machining, SpinValueOfSpeedText,
    testing::Values(
        SpinCase{"Integer", "1200", 1200}, SpinCase{"LargestInteger", "2147483647", 2147483647},
        SpinCase{"BeyondIntegerSaturates", "11999999860", std::numeric_limits<std::int64_t>::max()},
        SpinCase{"ExponentFormSaturates", "1E018", std::numeric_limits<std::int64_t>::max()},
        SpinCase{"NegativeSaturatesLow", "-11999999860", std::numeric_limits<std::int64_t>::min()}),
    CaseName());

// Saturation is for numbers only. Text that is no number must still raise an error, and its
// message must speak of an integer, not of a floating point value.
TEST(SpinValueOfSpeedText, TextThatIsNoNumberKeepsTheIntegerError) {
    try {
        calc::spinValueOfSpeedText("INF", kPoint);
        ADD_FAILURE() << "read without an error";
    } catch (const calc::EConvertError& e) {
        EXPECT_EQ(e.message(), "'INF' is not a valid integer value");
    }
}

// ---------------------------------------------------------------------------
// Feed rates

struct FeedCase {
    std::string_view name;
    // Filled in the order speed, chip load, teeth, high speed as text, metric flag. An empty
    // optional stands for an input that is not a whole number.
    calc::FeedInputs in;
    calc::NumberFormat fmt;
    calc::FeedTexts expected;
};

class FeedRates : public testing::TestWithParam<FeedCase> {};

// Each result is compared on its own, so a failure shows which of the four is wrong.
TEST_P(FeedRates, ShowsTheFourResults) {
    const FeedCase& c = GetParam();
    const calc::FeedTexts out = calc::feedRates(c.in, c.fmt);
    EXPECT_EQ(out.ipm, c.expected.ipm);
    EXPECT_EQ(out.tpr, c.expected.tpr);
    EXPECT_EQ(out.tpi, c.expected.tpi);
    EXPECT_EQ(out.ipmHigh, c.expected.ipmHigh);
}

// Inch chip loads count thousandths: 1200 * 5 * 1 / 1000 = 6.000 per minute, 6 / 1200 = 0.005 per
// turn, and 1 / 0.005 = 200. Metric ones count hundredths: 1200 * 13 * 2 / 100 = 312.000, 312 /
// 1200 = 0.260, and 25.4 / 0.26 = 97.692. The fourth result repeats the first with the high speed.
// A speed of zero or less gives \"div zero\", and an unreadable high speed spoils only the fourth
// result. In the last row 1E018 is held as 999999984306749440, and the feed is then rounded to
// single precision again.
INSTANTIATE_TEST_SUITE_P(
    Machining, FeedRates,
    testing::Values(FeedCase{"InchOneTooth",
                             {1200, 5, 1, "3200", false},
                             kPoint,
                             {"6.000", "0.005", "200.000", "16.000"}},
                    FeedCase{"InchFourTeeth",
                             {1200, 5, 4, "3200", false},
                             kPoint,
                             {"24.000", "0.020", "50.000", "64.000"}},
                    FeedCase{"InchSlow",
                             {100, 5, 1, "3200", false},
                             kPoint,
                             {"0.500", "0.005", "200.000", "16.000"}},
                    FeedCase{"MetricTwoTeeth",
                             {1200, 13, 2, "3200", true},
                             kPoint,
                             {"312.000", "0.260", "97.692", "832.000"}},
                    FeedCase{"MetricCommaSeparator",
                             {1200, 13, 2, "3200", true},
                             kComma,
                             {"312,000", "0,260", "97,692", "832,000"}},
                    FeedCase{"HighSpeedWithSeparator",
                             {1200, 5, 1, "3200,5", false},
                             kComma,
                             {"6,000", "0,005", "200,000", "16,003"}},
                    FeedCase{"NoTeeth",
                             {1200, 5, 0, "3200", false},
                             kPoint,
                             {"0.000", "0.000", "div zero", "0.000"}},
                    FeedCase{"NoChipLoad",
                             {1200, 0, 1, "3200", false},
                             kPoint,
                             {"0.000", "0.000", "div zero", "0.000"}},
                    FeedCase{"ZeroSpeed",
                             {0, 5, 1, "3200", false},
                             kPoint,
                             {"div zero", "div zero", "div zero", "16.000"}},
                    FeedCase{"NegativeSpeed",
                             {-10, 5, 1, "3200", false},
                             kPoint,
                             {"div zero", "div zero", "div zero", "16.000"}},
                    FeedCase{"HighSpeedFieldName",
                             {1200, 5, 1, "Erpm", false},
                             kPoint,
                             {"6.000", "0.005", "200.000", "invalid"}},
                    FeedCase{"HighSpeedErr",
                             {1200, 5, 1, "err", false},
                             kPoint,
                             {"6.000", "0.005", "200.000", "invalid"}},
                    FeedCase{"HighSpeedEmpty",
                             {1200, 5, 1, "", false},
                             kPoint,
                             {"6.000", "0.005", "200.000", "invalid"}},
                    FeedCase{"HighSpeedBeyondSingle",
                             {1200, 5, 1, "1e39", false},
                             kPoint,
                             {"6.000", "0.005", "200.000", "invalid"}},
                    FeedCase{"HighSpeedZero",
                             {1200, 5, 1, "0", false},
                             kPoint,
                             {"6.000", "0.005", "200.000", "div zero"}},
                    // Inputs that are not whole numbers: every result worked out
                    // from one says so; the others are computed as usual.
                    FeedCase{"SpeedNotWhole",
                             {std::nullopt, 5, 1, "3200", false},
                             kPoint,
                             {"whole no.", "whole no.", "whole no.", "16.000"}},
                    FeedCase{"ChipLoadNotWhole",
                             {1200, std::nullopt, 1, "3200", false},
                             kPoint,
                             {"whole no.", "whole no.", "whole no.", "whole no."}},
                    FeedCase{"TeethNotWhole",
                             {1200, 5, std::nullopt, "3200", true},
                             kPoint,
                             {"whole no.", "whole no.", "whole no.", "whole no."}},
                    // Where no feed is worked out at all, the condition that
                    // stops it is shown.
                    FeedCase{"ZeroSpeedChipLoadNotWhole",
                             {0, std::nullopt, 1, "0", false},
                             kPoint,
                             {"div zero", "div zero", "div zero", "div zero"}},
                    FeedCase{"NoHighSpeedTeethNotWhole",
                             {std::nullopt, 5, std::nullopt, "Erpm", false},
                             kPoint,
                             {"whole no.", "whole no.", "whole no.", "invalid"}},
                    // The speed and the feed are both kept at single precision.
                    FeedCase{"HighSpeedExponentForm",
                             {1200, 5, 1, "1E018", false},
                             kPoint,
                             {"6.000", "0.005", "200.000", "5000000136282112.000"}}),
    CaseName());

// ---------------------------------------------------------------------------
// Unit switch

struct ChipLoadCase {
    // This row type serves both directions; the suite decides which unit the starting value is in.
    std::string_view name;
    std::int32_t from;
    std::int64_t expected;
};

class ChipLoadToMetric : public testing::TestWithParam<ChipLoadCase> {};

TEST_P(ChipLoadToMetric, RoundsTiesToEven) {
    EXPECT_EQ(calc::chipLoadToMetric(GetParam().from), GetParam().expected);
}

// Exact halves go to the even neighbour: 25 gives 63.5 and becomes 64, 75 gives 190.5 and becomes
// 190, and 125 gives 317.5 and becomes 318. Rounding halves up would turn the second into 191.
INSTANTIATE_TEST_SUITE_P(Machining, ChipLoadToMetric,
                         testing::Values(ChipLoadCase{"One", 1, 3}, ChipLoadCase{"Two", 2, 5},
                                         ChipLoadCase{"Three", 3, 8}, ChipLoadCase{"Ten", 10, 25},
                                         ChipLoadCase{"TieUpToEven", 25, 64},
                                         ChipLoadCase{"TieDownToEven", 75, 190},
                                         ChipLoadCase{"OneTwentyFive", 125, 318},
                                         ChipLoadCase{"TwoFiftyFour", 254, 645},
                                         ChipLoadCase{"Thousand", 1000, 2540}),
                         CaseName());

class ChipLoadToInch : public testing::TestWithParam<ChipLoadCase> {};

// The name leaves out ties because there are none: n / 2.54 equals 50n / 127, and for whole n that
// is never exactly halfway between two integers.
TEST_P(ChipLoadToInch, RoundsToNearest) {
    EXPECT_EQ(calc::chipLoadToInch(GetParam().from), GetParam().expected);
}

// A metric chip load of 1 is 0.39 thousandths and becomes 0, so small values can vanish in the
// switch. 5 gives 1.97 and becomes 2, and 1000 gives 393.7 and becomes 394.
INSTANTIATE_TEST_SUITE_P(Machining, ChipLoadToInch,
                         testing::Values(ChipLoadCase{"One", 1, 0}, ChipLoadCase{"Five", 5, 2},
                                         ChipLoadCase{"Thirteen", 13, 5},
                                         ChipLoadCase{"TwentyFive", 25, 10},
                                         ChipLoadCase{"SeventySix", 76, 30},
                                         ChipLoadCase{"TwoFiftyFour", 254, 100},
                                         ChipLoadCase{"Thousand", 1000, 394}),
                         CaseName());

struct SwitchReadCase {
    std::string_view name;
    std::string_view text;
    calc::NumberFormat fmt;
    // Double precision here, where diameterInches returns a float.
    double expected;
};

class SwitchDiameter : public testing::TestWithParam<SwitchReadCase> {};

// Text that cannot be read gives 0 and no exception, so switching units goes on whatever the field
// holds.
TEST_P(SwitchDiameter, ReadsOrFallsBackToZero) {
    const SwitchReadCase& c = GetParam();
    EXPECT_EQ(calc::switchDiameter(c.text, c.fmt), c.expected);
}

// Spaces at either end are accepted, but a space inside or a leading tab makes the text
// unreadable. 1e999 is well-formed but exceeds the largest double, about 1.8e308, and also falls
// back to 0.
INSTANTIATE_TEST_SUITE_P(Machining, SwitchDiameter,
                         testing::Values(SwitchReadCase{"Plain", "1", kPoint, 1.0},
                                         SwitchReadCase{"SpacesAround", " 12.7 ", kPoint, 12.7},
                                         SwitchReadCase{"CommaSeparator", "12,7", kComma, 12.7},
                                         SwitchReadCase{"Empty", "", kPoint, 0.0},
                                         SwitchReadCase{"DoublePoint", "1..2", kPoint, 0.0},
                                         // No blank removal here, unlike the spindle-speed reading.
                                         SwitchReadCase{"SpaceInside", "1 2", kPoint, 0.0},
                                         SwitchReadCase{"Tab", "\t1", kPoint, 0.0},
                                         SwitchReadCase{"BeyondDouble", "1e999", kPoint, 0.0}),
                         CaseName());

struct SwitchTextCase {
    std::string_view name;
    // The diameter in the unit being left; toMetric names the unit being entered.
    double diameter;
    bool toMetric;
    calc::NumberFormat fmt;
    std::string_view expected;
};

class SwitchedDiameterText : public testing::TestWithParam<SwitchTextCase> {};

// Multiplies by 25.4 on the way to metric, divides by it on the way back, and writes the result
// with the given separator.
TEST_P(SwitchedDiameterText, InTheGeneralFormat) {
    const SwitchTextCase& c = GetParam();
    EXPECT_EQ(calc::switchedDiameterText(c.diameter, c.toMetric, c.fmt), c.expected);
}

// The text carries at most 15 significant digits and no trailing zeros: 1 / 25.4 becomes
// 0.0393700787401575, while 25.4 / 25.4 is plain \"1\". Three fixed decimals, as in the feed
// rates, would lose digits here.
INSTANTIATE_TEST_SUITE_P(
    Machining, SwitchedDiameterText,
    testing::Values(SwitchTextCase{"OneInch", 1, true, kPoint, "25.4"},
                    SwitchTextCase{"HalfInch", 0.5, true, kPoint, "12.7"},
                    SwitchTextCase{"HalfInchComma", 0.5, true, kComma, "12,7"},
                    SwitchTextCase{"EighthInchBack", 3.175, false, kPoint, "0.125"},
                    SwitchTextCase{"InchBack", 25.4, false, kPoint, "1"},
                    SwitchTextCase{"Zero", 0, true, kPoint, "0"},
                    SwitchTextCase{"OneMillimetre", 1, false, kPoint, "0.0393700787401575"}),
    CaseName());

// Switching there and back gives the text the user typed.
TEST(UnitSwitch, DiameterRoundTrip) {
    const std::string metric =
        calc::switchedDiameterText(calc::switchDiameter("1", kPoint), true, kPoint);
    EXPECT_EQ(metric, "25.4");
    // The second switch starts from the text of the first, not from a number kept in memory, so
    // whatever the text rounds away is gone. Limiting the digits hides the small binary error of
    // 25.4 and lets \"1\" come back. The separator written by one switch must also be the one read
    // by the next.
    EXPECT_EQ(calc::switchedDiameterText(calc::switchDiameter(metric, kPoint), false, kPoint), "1");
}

} // namespace
