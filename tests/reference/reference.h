#pragma once

// Plain reference readings of the program's number texts, written apart from
// calc/ so that the fuzz targets and the random session can check the
// program's conversions against them instead of against themselves. Each one
// follows the grammar as a user reads it, in the most direct way, without
// the program's shortcuts (digit cutting, exponent caps, bit tricks).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// The parts of a text that the floating-point grammar accepts:
//   spaces* [+|-] digits* [separator digits*] [(E|e) [+|-] digits*] spaces*
// with at least one digit or the separator in the mantissa.
struct FloatText {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    bool exponentNegative = false;
    std::string exponentDigits; // empty: exponent 0
};

std::optional<FloatText> recogniseFloat(std::string_view text, std::string_view separator);

// The value of a recognised text, correctly rounded to extended by the C
// library's own conversion (in the "C" locale, whatever locale the process
// runs in), or by MPFR where long double is not the extended type. Infinity
// when the value lies beyond the extended range.
long double valueOf(const FloatText& parts);

// Extended products and quotients: the processor's own where long double is
// the x87 extended type; elsewhere rounded to it by MPFR, apart from the
// program's own emulation.
long double times(long double a, long double b);
long double over(long double a, long double b);

// The reading of text as the floating-point conversion should give it, or
// nothing when it should be refused (not in the grammar, or out of range).
std::optional<long double> readFloat(std::string_view text, std::string_view separator);

// The integer conversion: spaces, an optional sign, then decimal digits
// (-2147483648..2147483647) or a hexadecimal number after "$", "x", "X", "0x"
// or "0X" (at most eight significant digits, 80000000..FFFFFFFF negative, the
// sign negating the 32-bit value with wrap-around). Nothing may follow.
std::optional<std::int32_t> readInt(std::string_view text);

// Whether text is written in the fixed format with `decimals` decimals:
// "-"? digits, and the separator with exactly that many digits when there
// are any; no leading zeros and no minus before a zero. Or, for magnitudes
// from 1E18 on, "-"? a digit, the separator and more digits ending in a
// nonzero one, "E" and an exponent of at least 18 written with at least
// `decimals` digits; or "INF", "-INF", "NAN".
bool isFixedText(std::string_view text, int decimals, std::string_view separator);

// Whether text is written in the general format: at most 15 significant
// digits, no trailing zeros after the separator and no trailing separator;
// plain notation for magnitudes from 0.0001 up to below 1E15 (and "0"),
// otherwise a digit, optionally the separator and more digits, "E", "-" for
// a negative exponent and the exponent without leading zeros. Or "INF",
// "-INF", "NAN".
bool isGeneralText(std::string_view text, std::string_view separator);

// The characters of a valid UTF-8 text, one code point each; nothing for
// text that is not valid UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

// The largest single-precision magnitude: a finite value at or beyond the
// point halfway to the next power of two rounds to infinity when stored.
inline constexpr long double kSingleOverflow = 0x1.ffffffp127L; // (2 - 2^-24) * 2^127

} // namespace reference
