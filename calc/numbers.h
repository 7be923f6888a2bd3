#pragma once

// Number rules shared by every calculation of the program.
//
// Numbers are kept as x87 extended values while they are worked on and
// stored at single (float) or double width where a result is kept. They are
// held in long double: on x86 that is the extended type itself; where it is
// wider (IEEE binary128 on aarch64) it holds every extended value exactly and
// every step that rounds is rounded to extended in software. Text is
// UTF-8; the decimal separator is always passed in by the caller, so nothing
// here depends on the process locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

using Extended = long double;
static_assert(sizeof(Extended) >= 10, "the number rules need the x87 extended type");

// One inch in millimetres, the nearest extended value to 25.4: its 64-bit
// significand written out, so the constant is the same whatever the width of
// long double (25.4 × 2^59 = 0xCB33333333333333.33..., rounded down).
inline constexpr Extended kMillimetresPerInch = 0xc.b33333333333333p+1L;

// How numbers are written and read: only the decimal separator varies.
struct NumberFormat {
    std::string decimalSeparator = ".";
};

// Display conversion: inches to millimetres in metric mode, unchanged in inch
// mode. Worked at extended precision, returned as double.
double units(double x, bool metric);

// Removes spaces and tabs; keeps at most the first 200 remaining characters.
std::string StripBlanks(std::string_view s);

// Storing at a narrower width: rounds to nearest (ties to even) and throws
// EOverflow when the value is finite but too large for the width.
float storeSingle(Extended x);
double storeDouble(Extended x);

// Checked extended arithmetic: throws EZeroDivide for x / 0 with x != 0,
// EInvalidOp for 0 / 0 or an operation on NaN, EOverflow when a finite
// operation leaves the extended range.
Extended divide(Extended a, Extended b);
Extended multiply(Extended a, Extended b);

// Text to number. Throws EConvertError with the whole text in its message.
Extended strToFloat(std::string_view text, const NumberFormat& fmt);
std::int32_t strToInt(std::string_view text);

// Number to text.
std::string intToStr(std::int64_t value);
std::string formatFixed(Extended x, int decimals, const NumberFormat& fmt); // "%.0f", "%.3f"
std::string formatCaption(std::string_view name, Extended low, Extended high,
                          const NumberFormat& fmt);             // "%-16.16s %.0f-%.0f"
std::string formatGeneral(Extended x, const NumberFormat& fmt); // 15 significant digits

// Nearest integer, ties to even. Throws EInvalidOp when the value has no
// 64-bit integer (NaN, infinity or too large).
std::int64_t roundToInt(Extended x);

} // namespace calc
