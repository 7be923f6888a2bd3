#include "calc/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calc/c_decimal.h"
#include "calc/errors.h"
#include "calc/extended_steps.h"

namespace calc {

namespace {

constexpr std::size_t kStripBlanksLimit = 200;
constexpr std::size_t kCaptionNameWidth = 16;

// Significant digits a number is reduced to before any of the fixed or
// general formats rounds it further.
constexpr int kReducedDigits = 18;
// Significant digits of the general format.
constexpr int kGeneralDigits = 15;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ---------------------------------------------------------------------------
// Decimal digit strings

// A finite number as a decimal digit string: the value is
// 0.d0 d1 d2 ... * 10^(exponent + 1), i.e. d0 is the digit of weight
// 10^exponent. No digits at all means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// Reduces x to kReducedDigits significant digits, rounded to nearest with
// ties to even on the exact binary value (glibc's printf rounds exactly).
// The digits are picked out of the printed text one by one, so the decimal
// point of whatever C locale the process runs under does not matter.
Decimal reduceDigits(Extended x) {
    Decimal d;
    d.negative = std::signbit(x);
    if (x == 0) {
        return d;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kReducedDigits - 1, x);
    const char* p = buffer;
    while (*p != '\0' && *p != 'e') {
        if (isDigit(*p)) {
            d.digits.push_back(*p);
        }
        ++p;
    }
    if (*p == 'e') {
        d.exponent = std::atoi(p + 1);
    }
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit
// that follows them. A keep of 0 or less rounds at a position above the first
// digit.
void roundHalfAway(Decimal& d, long keep) {
    if (d.isZero() || keep >= static_cast<long>(d.digits.size())) {
        return;
    }
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (!up) {
        return;
    }
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') {
        d.digits[--i] = '0';
    }
    if (i > 0) {
        ++d.digits[i - 1];
    } else {
        // Every kept digit was a 9 (or none was kept): the carry adds a new
        // leading digit.
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
    }
}

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// The scientific form: first digit, the separator and the other digits if
// there are any, "E", a minus for a negative exponent, and the exponent
// padded with zeros to at least `exponentWidth` digits.
std::string scientific(Decimal d, int exponentWidth, const NumberFormat& fmt) {
    stripTrailingZeros(d);
    std::string text = d.negative ? "-" : "";
    text.push_back(d.digits.front());
    if (d.digits.size() > 1) {
        text.append(fmt.decimalSeparator);
        text.append(d.digits, 1);
    }
    text.push_back('E');
    if (d.exponent < 0) {
        text.push_back('-');
    }
    const std::string exponent = std::to_string(std::abs(d.exponent));
    if (static_cast<int>(exponent.size()) < exponentWidth) {
        text.append(static_cast<std::size_t>(exponentWidth) - exponent.size(), '0');
    }
    text.append(exponent);
    return text;
}

// The digit string in plain notation: integer part, then the separator and
// exactly `decimals` digits, or, with decimals < 0, the separator and the
// digits the string holds (none: no separator).
std::string plain(const Decimal& d, int decimals, const NumberFormat& fmt) {
    std::string integer;
    std::string fraction;
    if (d.isZero()) {
        integer = "0";
    } else if (d.exponent >= 0) {
        const std::size_t integerDigits = static_cast<std::size_t>(d.exponent) + 1;
        integer = d.digits.substr(0, integerDigits);
        integer.append(integerDigits - integer.size(), '0');
        if (d.digits.size() > integerDigits) {
            fraction = d.digits.substr(integerDigits);
        }
    } else {
        integer = "0";
        fraction.assign(static_cast<std::size_t>(-d.exponent - 1), '0');
        fraction.append(d.digits);
    }
    if (decimals >= 0) {
        fraction.resize(static_cast<std::size_t>(decimals), '0');
    }

    std::string text = (d.negative && !d.isZero()) ? "-" : "";
    text.append(integer);
    if (!fraction.empty()) {
        text.append(fmt.decimalSeparator);
        text.append(fraction);
    }
    return text;
}

// The texts of the values that have no digits.
bool specialText(Extended x, std::string& text) {
    if (std::isnan(x)) {
        text = "NAN";
        return true;
    }
    if (std::isinf(x)) {
        text = x < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Reading numbers

// Decimal exponents beyond these give infinity or zero at extended width
// whatever the digits are (the extended range spans about 1E-4951 to
// 1.19E4932).
constexpr long long kOverflowExponent = 5000;
constexpr long long kUnderflowExponent = -5000;
// An exponent written with more digits than this is held at this value: it
// is far beyond the range above yet leaves room to add the count of digits.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;
// Significant digits passed on to the conversion. A value halfway between
// two neighbouring extended numbers has at most about 11,520 significant
// digits, so a number cut to this many digits, with a nonzero digit appended
// when anything was cut, rounds the same as the full number.
constexpr std::size_t kSignificantDigitsKept = 12000;

} // namespace

double units(double x, bool metric) {
    return metric ? storeDouble(steps::times(x, kMillimetresPerInch)) : x;
}

std::string StripBlanks(std::string_view s) {
    std::string kept;
    std::size_t characters = 0;
    for (const char c : s) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        // A character is counted at its first byte; the rest of a
        // multi-byte sequence always goes with it.
        if (!isContinuationByte(c)) {
            if (characters == kStripBlanksLimit) {
                break;
            }
            ++characters;
        }
        kept.push_back(c);
    }
    return kept;
}

float storeSingle(Extended x) {
    // Halfway between FLT_MAX and the next power of two: from there on the
    // value rounds to infinity (the tie goes to the even, infinite side).
    constexpr Extended limit = (2.0L - 0x1p-24L) * 0x1p127L;
    if (std::isfinite(x) && std::fabs(x) >= limit) {
        throw EOverflow();
    }
    return static_cast<float>(x);
}

double storeDouble(Extended x) {
    constexpr Extended limit = (2.0L - 0x1p-53L) * 0x1p1023L;
    if (std::isfinite(x) && std::fabs(x) >= limit) {
        throw EOverflow();
    }
    return static_cast<double>(x);
}

Extended divide(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) {
        throw EInvalidOp();
    }
    if (b == 0) {
        if (a == 0) {
            throw EInvalidOp();
        }
        throw EZeroDivide();
    }
    if (std::isinf(a) && std::isinf(b)) {
        throw EInvalidOp();
    }
    const Extended q = steps::over(a, b);
    if (std::isinf(q) && std::isfinite(a)) {
        throw EOverflow();
    }
    return q;
}

Extended multiply(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) {
        throw EInvalidOp();
    }
    if ((std::isinf(a) && b == 0) || (a == 0 && std::isinf(b))) {
        throw EInvalidOp();
    }
    const Extended p = steps::times(a, b);
    if (std::isinf(p) && std::isfinite(a) && std::isfinite(b)) {
        throw EOverflow();
    }
    return p;
}

Extended strToFloat(std::string_view text, const NumberFormat& fmt) {
    const auto refuse = [&] { return EConvertError::notAFloat(text); };
    const std::string_view separator = fmt.decimalSeparator;
    std::size_t pos = 0;
    const auto atEnd = [&] { return pos >= text.size(); };

    while (!atEnd() && text[pos] == ' ') {
        ++pos;
    }
    const std::size_t numberBegin = pos;
    bool negative = false;
    if (!atEnd() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // Mantissa: digits, then optionally the separator and more digits. Only
    // the positions are noted here; the digits are gathered below.
    const std::size_t integerBegin = pos;
    while (!atEnd() && isDigit(text[pos])) {
        ++pos;
    }
    const std::size_t integerEnd = pos;
    std::size_t fractionBegin = pos;
    std::size_t fractionEnd = pos;
    if (!separator.empty() && text.substr(pos).starts_with(separator)) {
        pos += separator.size();
        fractionBegin = pos;
        while (!atEnd() && isDigit(text[pos])) {
            ++pos;
        }
        fractionEnd = pos;
    }
    if (pos == integerBegin) {
        // Neither a digit nor the separator after the optional sign.
        throw refuse();
    }

    long long exponent = 0;
    if (!atEnd() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool exponentNegative = false;
        if (!atEnd() && (text[pos] == '+' || text[pos] == '-')) {
            exponentNegative = text[pos] == '-';
            ++pos;
        }
        while (!atEnd() && isDigit(text[pos])) {
            if (exponent < kExponentCap) {
                exponent = exponent * 10 + (text[pos] - '0');
            }
            ++pos;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    const std::size_t numberEnd = pos;
    while (!atEnd() && text[pos] == ' ') {
        ++pos;
    }
    if (!atEnd()) {
        throw refuse();
    }

    // A short number, which is every number a user types, goes to the
    // conversion as it was written, only with '.' for the separator: the
    // grammar above admits nothing that ReadCDecimal would read otherwise,
    // and it rounds exactly, as it does the normalised form built below for
    // any other text. A mantissa without digits is left to that path, which
    // keeps the sign of its zero. The emulated extended type reads every
    // number from the normalised form.
    constexpr std::size_t kShortNumber = 64;
    const bool hasSeparator = fractionBegin != integerEnd;
    if (!steps::emulated() && numberEnd - numberBegin < kShortNumber &&
        (integerEnd > integerBegin || fractionEnd > fractionBegin)) {
        char buffer[kShortNumber + 1];
        const std::string_view head = text.substr(numberBegin, integerEnd - numberBegin);
        const std::string_view tail = text.substr(fractionBegin, numberEnd - fractionBegin);
        char* out = std::copy(head.begin(), head.end(), buffer);
        if (hasSeparator) {
            *out++ = '.';
        }
        out = std::copy(tail.begin(), tail.end(), out);
        *out = '\0';
        const Extended value = ReadCDecimal(buffer);
        if (std::isinf(value)) {
            throw refuse();
        }
        return value;
    }

    // The significant digits: all mantissa digits without leading and
    // trailing zeros, and the power of ten of the last one kept.
    std::string digits;
    const auto gather = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (!digits.empty() || text[i] != '0') {
                digits.push_back(text[i]);
            }
        }
    };
    gather(integerBegin, integerEnd);
    gather(fractionBegin, fractionEnd);
    long long scale = exponent - static_cast<long long>(fractionEnd - fractionBegin);
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    if (digits.empty()) {
        return negative ? -0.0L : 0.0L;
    }

    // Power of ten of the leading digit.
    const long long leading = static_cast<long long>(digits.size()) - 1 + scale;
    if (leading > kOverflowExponent) {
        throw refuse();
    }
    if (leading < kUnderflowExponent) {
        return negative ? -0.0L : 0.0L;
    }
    if (digits.size() > kSignificantDigitsKept) {
        // The last digit is not a zero, so something nonzero is cut.
        digits.resize(kSignificantDigitsKept);
        digits.push_back('1');
    }

    const Extended value = steps::fromDigits(negative, digits, leading);
    if (std::isinf(value)) {
        throw refuse();
    }
    return value;
}

std::int32_t strToInt(std::string_view text) {
    const auto refuse = [&] { return EConvertError::notAnInteger(text); };
    std::size_t pos = 0;
    const auto atEnd = [&] { return pos >= text.size(); };

    while (!atEnd() && text[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (!atEnd() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    bool hex = false;
    if (!atEnd() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        hex = true;
        ++pos;
    } else if (text.substr(pos).starts_with("0x") || text.substr(pos).starts_with("0X")) {
        hex = true;
        pos += 2;
    }

    std::uint32_t value = 0;
    const std::size_t digitsBegin = pos;
    if (hex) {
        // Up to eight significant hexadecimal digits, read as the bits of a
        // 32-bit integer: 80000000 to FFFFFFFF are negative.
        while (!atEnd()) {
            const char c = text[pos];
            unsigned digit = 0;
            if (isDigit(c)) {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                break;
            }
            if ((value >> 28) != 0) {
                throw refuse();
            }
            value = (value << 4) | digit;
            ++pos;
        }
    } else {
        // The magnitude may reach 2147483648 for a negative number only.
        const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
        std::uint64_t magnitude = 0;
        while (!atEnd() && isDigit(text[pos])) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[pos] - '0');
            if (magnitude > limit) {
                throw refuse();
            }
            ++pos;
        }
        value = static_cast<std::uint32_t>(magnitude);
    }
    if (pos == digitsBegin || !atEnd()) {
        throw refuse();
    }
    // The sign applies to the 32-bit pattern, wrapping as the processor's
    // negation does.
    if (negative) {
        value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

std::string intToStr(std::int64_t value) {
    return std::to_string(value);
}

std::string formatFixed(Extended x, int decimals, const NumberFormat& fmt) {
    std::string text;
    if (specialText(x, text)) {
        return text;
    }
    Decimal d = reduceDigits(x);
    if (!d.isZero() && d.exponent >= 18) {
        // Too large for fixed notation with 18 significant digits.
        return scientific(d, decimals, fmt);
    }
    // Keep the digits down to the last decimal wanted.
    roundHalfAway(d, static_cast<long>(d.exponent) + decimals + 1);
    return plain(d, decimals, fmt);
}

std::string formatCaption(std::string_view name, Extended low, Extended high,
                          const NumberFormat& fmt) {
    std::string text;
    std::size_t characters = 0;
    for (const char c : name) {
        if (!isContinuationByte(c)) {
            if (characters == kCaptionNameWidth) {
                break;
            }
            ++characters;
        }
        text.push_back(c);
    }
    text.append(kCaptionNameWidth - characters, ' ');
    text.push_back(' ');
    text.append(formatFixed(low, 0, fmt));
    text.push_back('-');
    text.append(formatFixed(high, 0, fmt));
    return text;
}

std::string formatGeneral(Extended x, const NumberFormat& fmt) {
    std::string text;
    if (specialText(x, text)) {
        return text;
    }
    Decimal d = reduceDigits(x);
    if (d.isZero()) {
        return "0";
    }
    roundHalfAway(d, kGeneralDigits);
    stripTrailingZeros(d);
    if (d.exponent >= -4 && d.exponent < kGeneralDigits) {
        return plain(d, -1, fmt);
    }
    return scientific(d, 1, fmt);
}

std::int64_t roundToInt(Extended x) {
    if (!std::isfinite(x)) {
        throw EInvalidOp();
    }
    const Extended below = std::floor(x);
    const Extended fraction = x - below; // exact
    Extended rounded = below;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(below, 2.0L) != 0)) {
        rounded = below + 1;
    }
    constexpr Extended limit = 0x1p63L;
    if (rounded < -limit || rounded >= limit) {
        throw EInvalidOp();
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace calc
