/*
 * Provides plain, slow readings of number texts, and checks on the shape of written ones, for
 * tests to compare the program's own conversions with. Readers take a string_view by reference and
 * eat it from the front, so a text is accepted only when nothing is left over; readFloat first
 * splits the text into parts and then has the C library or MPFR round them. Where long double is
 * not the 64-bit x87 type, values and arithmetic go through MPFR held to that format, so results
 * agree across platforms. The shape checks strip the minus sign, then take the scientific or the
 * plain branch by whether an E is present.
 */
#include "reference.h"

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#if LDBL_MANT_DIG != 64
#include <mpfr.h>
#endif

namespace reference {

namespace {

// Compares characters directly, unlike isdigit, so no locale and no negative char value can change
// the answer.
bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Takes the run of digits at the front of rest.
std::string takeDigits(std::string_view& rest) {
    // An empty result means no digit stood at the front; callers test for that instead of a
    // separate flag.
    std::string taken;
    while (!rest.empty() && digit(rest.front())) {
        taken.push_back(rest.front());
        rest.remove_prefix(1);
    }
    return taken;
}

// Only the space character is skipped. A tab or line break stays in rest and makes the reading
// fail.
void skipSpaces(std::string_view& rest) {
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
}

#if !defined(__MINGW32__)
// Made on the first call and kept for the life of the process, so callers must not free it.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}
#endif

#if LDBL_MANT_DIG == 64
#if defined(__MINGW32__)
// MinGW-w64 has no locale objects. The fuzz programs never call setlocale, so
// the C library stays in the "C" locale every program starts in, which its
// strtold reads; checked on each call.
long double readInCLocale(const std::string& text) {
    if (std::strcmp(std::setlocale(LC_NUMERIC, nullptr), "C") != 0) {
        std::abort();
    }
    return std::strtold(text.c_str(), nullptr);
}
#else
// Passing the locale explicitly keeps '.' as the decimal point whatever locale the process or
// thread has set.
long double readInCLocale(const std::string& text) {
    return strtold_l(text.c_str(), nullptr, cLocale());
}
#endif
#endif

#if LDBL_MANT_DIG != 64
// The x87 extended format in MPFR: 64 bits, m × 2^e with 0.5 <= m < 1 for
// e from -16444 (the smallest denormal, 2^-16445) to 16384, denormals by
// mpfr_subnormalize. Runs `operation` on a 64-bit variable in that range and
// returns its result; MPFR's range and flags are restored afterwards.
template <typename Operation> long double inExtendedFormat(Operation operation) {
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    const mpfr_flags_t flags = mpfr_flags_save();
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    mpfr_t result;
    mpfr_init2(result, 64);
    // The ternary value says which way the operation rounded. mpfr_subnormalize needs it to round
    // a denormal correctly from the exact result, not a second time from the rounded one.
    const int ternary = operation(result);
    mpfr_subnormalize(result, ternary, MPFR_RNDN);
    // Nothing is lost here as long as long double has at least 64 bits of mantissa and the x87
    // exponent range.
    const long double value = mpfr_get_ld(result, MPFR_RNDN);
    mpfr_clear(result);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    mpfr_flags_restore(flags, MPFR_FLAGS_ALL);
    return value;
}

// Loads both operands at the full precision of long double, so they enter unrounded and the
// operation's result is rounded just once, to 64 bits.
template <typename Operation>
long double exactOperands(long double a, long double b, Operation operation) {
    return inExtendedFormat([&](mpfr_t result) {
        mpfr_t x;
        mpfr_t y;
        mpfr_init2(x, LDBL_MANT_DIG);
        mpfr_init2(y, LDBL_MANT_DIG);
        mpfr_set_ld(x, a, MPFR_RNDN);
        mpfr_set_ld(y, b, MPFR_RNDN);
        const int ternary = operation(result, x, y, MPFR_RNDN);
        mpfr_clear(x);
        mpfr_clear(y);
        return ternary;
    });
}
#endif

// Leaves negative untouched when there is no sign, so callers must set it to false beforehand. At
// most one sign is taken: in "--1" the second stays and fails the reading.
bool takeSign(std::string_view& rest, bool& negative) {
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
        return true;
    }
    return false;
}

} // namespace

// Accepts leading spaces, a sign, digits, a separator with digits, an exponent and trailing
// spaces, in that order. The digits are returned as text, so length and size are no limit here.
std::optional<FloatText> recogniseFloat(std::string_view text, std::string_view separator) {
    FloatText parts;
    std::string_view rest = text;
    skipSpaces(rest);
    takeSign(rest, parts.negative);
    parts.integerDigits = takeDigits(rest);
    bool hasSeparator = false;
    // The emptiness test matters because every text starts with an empty string, which would count
    // as a separator found.
    if (!separator.empty() && rest.starts_with(separator)) {
        hasSeparator = true;
        rest.remove_prefix(separator.size());
        parts.fractionDigits = takeDigits(rest);
    }
    // Either digits or a separator is enough: "5", ",5" and even "," pass when the separator is a
    // comma, while "-" and "E5" do not.
    if (parts.integerDigits.empty() && !hasSeparator) {
        return std::nullopt;
    }
    // The exponent digits may be missing, so "1E" and "1E-" are accepted; valueOf then reads the
    // exponent as 0.
    if (!rest.empty() && (rest.front() == 'E' || rest.front() == 'e')) {
        rest.remove_prefix(1);
        takeSign(rest, parts.exponentNegative);
        parts.exponentDigits = takeDigits(rest);
    }
    skipSpaces(rest);
    if (!rest.empty()) {
        return std::nullopt;
    }
    return parts;
}

// Rebuilds the number in C notation with '.' and puts 0 for missing digits, so the parts of "-,5E"
// become "-0.5e0". A value too large comes back as infinity.
long double valueOf(const FloatText& parts) {
    std::string text = parts.negative ? "-" : "";
    text += parts.integerDigits.empty() ? "0" : parts.integerDigits;
    text += '.';
    text += parts.fractionDigits;
    text += parts.exponentNegative ? "e-" : "e";
    text += parts.exponentDigits.empty() ? "0" : parts.exponentDigits;
#if LDBL_MANT_DIG == 64
    return readInCLocale(text);
#else
    // MPFR reads the decimal point of the thread's locale.
    const locale_t previous = uselocale(cLocale());
    const long double value = inExtendedFormat(
        [&](mpfr_t result) { return mpfr_strtofr(result, text.c_str(), nullptr, 10, MPFR_RNDN); });
    // uselocale changes the whole thread, so the caller's locale must be put back before
    // returning.
    uselocale(previous);
    return value;
#endif
}

// The native product is rounded to 64 bits only while the processor's precision is set to
// extended.
long double times(long double a, long double b) {
#if LDBL_MANT_DIG == 64
    return a * b;
#else
    return exactOperands(a, b, mpfr_mul);
#endif
}

long double over(long double a, long double b) {
#if LDBL_MANT_DIG == 64
    return a / b;
#else
    return exactOperands(a, b, mpfr_div);
#endif
}

std::optional<long double> readFloat(std::string_view text, std::string_view separator) {
    const std::optional<FloatText> parts = recogniseFloat(text, separator);
    if (!parts) {
        return std::nullopt;
    }
    const long double value = valueOf(*parts);
    // Only overflow is out of range. A value too small for the smallest denormal rounds to zero
    // and is still accepted.
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}

// Decimal texts must fit a signed 32-bit number, while hexadecimal ones give its bit pattern:
// "$FFFFFFFF" is -1, and "-$FFFFFFFF" is 1.
std::optional<std::int32_t> readInt(std::string_view text) {
    std::string_view rest = text;
    skipSpaces(rest);
    bool negative = false;
    takeSign(rest, negative);

    int base = 10;
    // Stopping at the first match allows one prefix only. Without the break, "$x1F" would lose
    // both and be accepted.
    for (const std::string_view prefix : {"$", "x", "X", "0x", "0X"}) {
        if (rest.starts_with(prefix)) {
            base = 16;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    std::string digits;
    while (!rest.empty() && (digit(rest.front()) ||
                             (base == 16 && std::string_view("abcdefABCDEF").find(rest.front()) !=
                                                std::string_view::npos))) {
        digits.push_back(rest.front());
        rest.remove_prefix(1);
    }
    // A prefix alone, such as "$", has no digits and is refused. Trailing spaces are refused too,
    // unlike in recogniseFloat.
    if (digits.empty() || !rest.empty()) {
        return std::nullopt;
    }
    // Leading zeros carry no value; what is left must fit.
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "" : digits.substr(first);
    // The length limit also keeps std::stoll from overflowing: the largest values left are
    // 9999999999 and FFFFFFFF, and both fit 64 bits.
    if (significant.size() > (base == 16 ? 8u : 10u)) {
        return std::nullopt;
    }
    const std::int64_t magnitude = significant.empty() ? 0 : std::stoll(significant, nullptr, base);
    if (base == 10) {
        // Negating in 64 bits before the range test lets "-2147483648" through while "2147483648"
        // is refused.
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    // Eight hexadecimal digits are the 32 bits of a two's-complement number.
    std::int64_t value = magnitude >= 0x80000000LL ? magnitude - 0x100000000LL : magnitude;
    if (negative) {
        value = -value;
    }
    // -(-2147483648) wraps to itself, as a 32-bit negation does.
    if (value > INT32_MAX) {
        value -= 0x100000000LL;
    }
    return static_cast<std::int32_t>(value);
}

// All or nothing: one malformed sequence discards what was decoded so far. An empty text gives an
// empty string, not nullopt.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        // The lead byte fixes the length and gives the top bits. 80 to BF are continuation bytes,
        // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF.
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // Must come before the loop, which reads length - 1 bytes further without checking the end
        // again.
        if (i + static_cast<std::size_t>(length) > text.size()) {
            return std::nullopt;
        }
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length, so its first entry is unused. E0 80 80, for example,
        // decodes to 0, below the 0x800 that three bytes require.
        if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return std::nullopt;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

} // namespace reference

namespace reference {

namespace {

// True for an empty string, so callers that need at least one digit test for emptiness themselves.
bool allDigits(std::string_view s) {
    for (const char c : s) {
        if (!digit(c)) {
            return false;
        }
    }
    return true;
}

// There is no "-NAN" here, so the format checks refuse it as an ordinary text without digits.
bool isSpecial(std::string_view text) {
    return text == "INF" || text == "-INF" || text == "NAN";
}

// Splits "m E e" with the mantissa "d" or "d<sep>digits"; checks the shape
// shared by both formats: a nonzero leading digit, fraction digits ending in
// a nonzero one, and exponent digits only.
struct Scientific {
    // Held without the separator, so its size is the count of significant digits.
    std::string digits; // every mantissa digit
    bool exponentNegative = false;
    // Leading zeros are kept, because both formats have rules about them.
    std::string exponent;
};

// The body must have lost its minus sign already, as its first character has to be a digit from 1
// to 9.
std::optional<Scientific> splitScientific(std::string_view body, std::string_view separator) {
    const std::size_t e = body.find('E');
    if (e == std::string_view::npos || e == 0) {
        return std::nullopt;
    }
    std::string_view mantissa = body.substr(0, e);
    std::string_view exponent = body.substr(e + 1);
    Scientific s;
    if (mantissa.size() < 1 || !digit(mantissa[0]) || mantissa[0] == '0') {
        return std::nullopt;
    }
    s.digits.push_back(mantissa[0]);
    mantissa.remove_prefix(1);
    if (!mantissa.empty()) {
        if (!mantissa.starts_with(separator)) {
            return std::nullopt;
        }
        mantissa.remove_prefix(separator.size());
        // A separator must be followed by digits that do not end in zero, so "1.E20" and "1.50E20"
        // fail while "1E20" and "1.5E20" pass.
        if (mantissa.empty() || !allDigits(mantissa) || mantissa.back() == '0') {
            return std::nullopt;
        }
        s.digits.append(mantissa);
    }
    if (exponent.starts_with('-')) {
        s.exponentNegative = true;
        exponent.remove_prefix(1);
    }
    if (exponent.empty() || !allDigits(exponent)) {
        return std::nullopt;
    }
    s.exponent = std::string(exponent);
    return s;
}

// The value of exponent digits, held at a million: far beyond any exponent
// the extended range needs.
long long exponentValue(std::string_view digits) {
    long long value = 0;
    for (const char c : digits) {
        // Capping at every step, not at the end, keeps a long run of digits from overflowing.
        value = std::min(value * 10 + (c - '0'), 1'000'000LL);
    }
    return value;
}

std::string_view withoutMinus(std::string_view text, bool& negative) {
    negative = text.starts_with('-');
    return negative ? text.substr(1) : text;
}

} // namespace

// Plain texts must have exactly the given number of decimals; the scientific form is for large
// magnitudes only, so a negative exponent is refused.
bool isFixedText(std::string_view text, int decimals, std::string_view separator) {
    if (isSpecial(text)) {
        return true;
    }
    bool negative = false;
    const std::string_view body = withoutMinus(text, negative);
    if (body.find('E') != std::string_view::npos) {
        const std::optional<Scientific> s = splitScientific(body, separator);
        if (!s || s->exponentNegative || s->digits.size() > 18) {
            return false;
        }
        // With three decimals an exponent of 20 must read "020": "20" is too short and "0020" too
        // long.
        const std::size_t width = static_cast<std::size_t>(decimals);
        // Padded to the width, and no longer than it needs to be.
        if (s->exponent.size() < width || (s->exponent.size() > width && s->exponent[0] == '0')) {
            return false;
        }
        return exponentValue(s->exponent) >= 18;
    }
    const std::size_t point = body.find(separator);
    const std::string_view integer = body.substr(0, point);
    if (integer.empty() || !allDigits(integer) || (integer.size() > 1 && integer[0] == '0')) {
        return false;
    }
    std::string_view fraction;
    if (decimals == 0) {
        if (point != std::string_view::npos) {
            return false;
        }
    } else {
        if (point == std::string_view::npos) {
            return false;
        }
        fraction = body.substr(point + separator.size());
        if (fraction.size() != static_cast<std::size_t>(decimals) || !allDigits(fraction)) {
            return false;
        }
    }
    // Zero is written without a sign, so "-0.00" fails. With no decimals the fraction is empty and
    // counts as zero.
    const bool zero = integer.find_first_not_of('0') == std::string_view::npos &&
                      fraction.find_first_not_of('0') == std::string_view::npos;
    return !(negative && zero);
}

bool isGeneralText(std::string_view text, std::string_view separator) {
    if (isSpecial(text)) {
        return true;
    }
    bool negative = false;
    const std::string_view body = withoutMinus(text, negative);
    if (body.find('E') != std::string_view::npos) {
        const std::optional<Scientific> s = splitScientific(body, separator);
        // Unlike the fixed format, the exponent is never padded, so a leading zero is refused.
        if (!s || s->digits.size() > 15 || s->exponent[0] == '0') {
            return false;
        }
        // Only magnitudes outside the plain range take this form.
        const long long exponent = exponentValue(s->exponent);
        // Meets the plain branch without overlap: 0.0001 is plain but 0.00001 must be "1E-5", and
        // fifteen integer digits are plain but 10^15 must be "1E15".
        return s->exponentNegative ? exponent >= 5 : exponent >= 15;
    }
    if (body == "0") {
        return !negative;
    }
    const std::size_t point = body.find(separator);
    const std::string_view integer = body.substr(0, point);
    // Without this test, npos plus the separator's size would wrap round to a position at the
    // start of the body.
    const std::string_view fraction = point == std::string_view::npos
                                          ? std::string_view()
                                          : body.substr(point + separator.size());
    if (integer.empty() || !allDigits(integer) || (integer.size() > 1 && integer[0] == '0')) {
        return false;
    }
    if (point != std::string_view::npos &&
        (fraction.empty() || !allDigits(fraction) || fraction.back() == '0')) {
        return false;
    }
    std::string digits = std::string(integer) + std::string(fraction);
    // Leading zeros are not significant: "0.00012" gives "000012" and then "12", two digits
    // towards the limit of 15.
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty() || digits.size() > 15 || integer.size() > 15) {
        return false;
    }
    // Below 1 the first nonzero digit may stand at most at the fourth decimal.
    if (integer == "0") {
        // Positions count from 0, so 3 is the fourth decimal: "0.0001" passes and "0.00001" does
        // not.
        return fraction.find_first_not_of('0') <= 3;
    }
    return true;
}

} // namespace reference
