#pragma once

// The machining calculations behind the window's handlers: spindle speeds
// from a cutting speed and a diameter, feeds from a spindle speed, a chip load
// and a tooth count, and the conversions of the inch/metric switch. Every
// quantity is worked in inch units; metric mode converts on the way in and out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/numbers.h"

namespace calc {

// Texts the result fields show for conditions that are not errors.
inline constexpr std::string_view kSelectText = "Select";
inline constexpr std::string_view kAMaterialText = "a material";
inline constexpr std::string_view kErrText = "err";
inline constexpr std::string_view kDivZeroText = "div zero";
inline constexpr std::string_view kInvalidText = "invalid";
// A feed result that would be worked out from a spin edit whose text is not a
// whole number (empty, a lone sign, a decimal separator, pasted text): the
// field says so rather than show a number from a value that is not on the
// screen. No digit, and short enough for the narrowest result field.
inline constexpr std::string_view kWholeNumberText = "whole no.";

// The diameter typed into the diameter field, in inches, at single precision:
// blanks are removed first and an empty text reads 0; in metric mode the
// millimetres are divided by 25.4. Throws EConvertError for a text that is
// not a number and EOverflow for one too large for single precision.
float diameterInches(std::string_view text, bool metric, const NumberFormat& fmt);

// Spindle speed in rev/min: cutting speed (surface feet per minute) × 4 ÷
// diameter (inches, > 0), the quotient kept at extended precision.
Extended spindleSpeed(float cuttingSpeed, float diameterInches);

// The value that a low-speed text hands on to the spindle-speed spin edit. A
// speed too large for an integer (many digits, or exponent form) saturates
// instead of failing, so the spin edit's clamp brings it to its maximum.
std::int64_t spinValueOfSpeedText(std::string_view text, const NumberFormat& fmt);

// Chip load per tooth in inches, from the chip-load spin edit's value in
// thousandths of an inch (inch mode) or hundredths of a millimetre (metric).
double chipLoadInches(std::int32_t chipLoad, bool metric);

// The three spin edits as whole numbers, or nothing where a field's text is
// not one.
struct FeedInputs {
    std::optional<std::int32_t> rpm;      // low spindle speed
    std::optional<std::int32_t> chipLoad; // as the chip-load spin edit reads it
    std::optional<std::int32_t> teeth;    // number of teeth
    std::string_view highRpmText;         // the high spindle speed field, as text
    bool metric = false;
};

struct FeedTexts {
    std::string ipm;     // feed per minute at the low speed
    std::string tpr;     // feed per revolution
    std::string tpi;     // equivalent turns per inch (no unit conversion)
    std::string ipmHigh; // feed per minute at the high speed
};

// The four feed results as the feed page shows them. Never throws: a division
// by zero shows as "div zero" in the field it belongs to, and any fault while
// working out the high-speed feed shows as "invalid". A result whose number
// would come from an input that is not a whole number shows
// kWholeNumberText instead: the three low-speed results for the spindle
// speed, all four for the chip load or the tooth count. The other results
// are worked out as usual.
FeedTexts feedRates(const FeedInputs& in, const NumberFormat& fmt);

// Chip load converted for the unit switch, rounded to the nearest integer
// (ties to even): thousandths of an inch to hundredths of a millimetre and back.
std::int64_t chipLoadToMetric(std::int32_t thousandthsInch);
std::int64_t chipLoadToInch(std::int32_t hundredthsMm);

// The diameter as the unit switch reads it: the plain conversion of the
// field's text (no blank removal), or 0 when it does not convert.
double switchDiameter(std::string_view text, const NumberFormat& fmt);

// The diameter text after a switch, in the general 15-digit format.
std::string switchedDiameterText(double diameter, bool toMetric, const NumberFormat& fmt);

} // namespace calc
