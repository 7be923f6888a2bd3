// The software extended arithmetic against the processor's own. Built where
// long double is the x87 extended type and the build emulates it anyway, so
// that every operation can be done both ways and the results compared bit for
// bit: random operands over the whole extended range, products that land
// exactly halfway between two extended values, results that overflow or fall
// into the denormals, and decimal texts at and next to halfway points.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <mpfr.h>
#include <random>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/numbers.h"

namespace {

static_assert(LDBL_MANT_DIG == 64, "compares with the processor's x87 arithmetic");

// The processor's results, kept out of reach of constant folding.
long double nativeProduct(long double a, long double b) {
    volatile long double x = a;
    volatile long double y = b;
    return x * y;
}

long double nativeQuotient(long double a, long double b) {
    volatile long double x = a;
    volatile long double y = b;
    return x / y;
}

long double nativeRead(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtold_l(text.c_str(), nullptr, c);
}

// The same bits: equal values with equal signs (zeros included), or both NaN.
bool same(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string hex(long double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", x);
    return buffer;
}

// Extended values built from a significand and the power of two of its
// lowest bit, so that the exponent can be steered to the edges of the range.
class Operands {
public:
    explicit Operands(std::uint64_t seed)
        : m_random(seed) {}

    std::uint64_t bits() { return m_random(); }
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    bool coin() { return (m_random() & 1) != 0; }

    long double value(std::uint64_t significand, int lowestBitPower) {
        const long double x = std::ldexp(static_cast<long double>(significand), lowestBitPower);
        return coin() ? -x : x;
    }

    // A full 64-bit significand whose value has its leading bit at `power`.
    long double withLeadingPower(int power) { return value(bits() | (1ULL << 63), power - 63); }

    // Leading powers of two: anywhere in the range, or near one of its edges.
    int power() {
        switch (between(0, 3)) {
        case 0:
            return between(-16445, 16383);
        case 1:
            return between(-16445, -16370); // denormals and the smallest normals
        case 2:
            return between(16370, 16383); // the largest values
        default:
            return between(-70, 70);
        }
    }

private:
    std::mt19937_64 m_random;
};

// Leading powers whose sum lands near the point where a product or quotient
// leaves the range at the top, the normals at the bottom, or reaches zero.
int partnerPower(Operands& ops, int first, bool quotient) {
    const int targets[] = {16383, -16382, -16445, -16446, 0};
    const int target = targets[ops.between(0, 4)] + ops.between(-3, 3);
    const int other = quotient ? first - target : target - first;
    return std::clamp(other, -16445, 16383);
}

constexpr int kRandomCases = 200000;

// Random operands, half of them steered to the edges of the range, through
// one operation of the emulation and of the processor.
void expectSameAsProcessor(std::uint64_t seed, bool quotient) {
    Operands ops(seed);
    for (int i = 0; i < kRandomCases; ++i) {
        const int pa = ops.power();
        const long double a = ops.withLeadingPower(pa);
        const long double b =
            ops.withLeadingPower(ops.coin() ? ops.power() : partnerPower(ops, pa, quotient));
        const long double expected = quotient ? nativeQuotient(a, b) : nativeProduct(a, b);
        const long double got = quotient ? calc::soft::divide(a, b) : calc::soft::multiply(a, b);
        ASSERT_TRUE(same(got, expected)) << hex(a) << (quotient ? " / " : " * ") << hex(b) << ": "
                                         << hex(got) << ", processor " << hex(expected);
    }
}

TEST(ExtendedDifferential, ProductsMatchTheProcessor) {
    expectSameAsProcessor(0x5eed0001, false);
}

TEST(ExtendedDifferential, QuotientsMatchTheProcessor) {
    expectSameAsProcessor(0x5eed0002, true);
}

// Two odd factors whose product has exactly 65 bits lie exactly halfway
// between two extended values: ties, wherever the scaling puts them,
// denormals included (there the tie moves to a higher bit and is usually
// no longer one, which is checked as well).
TEST(ExtendedDifferential, ProductTiesMatchTheProcessor) {
    Operands ops(0x5eed0003);
    int ties = 0;
    while (ties < kRandomCases / 4) {
        const int width = ops.between(2, 63);
        const std::uint64_t x = (ops.bits() >> (64 - width)) | 1 | (1ULL << (width - 1));
        const std::uint64_t y = (ops.bits() >> width) | 1 | (1ULL << (64 - width));
        // The product has 64 or 65 bits; 65 exactly when it exceeds 2^64 - 1.
        if (y <= UINT64_MAX / x) {
            continue;
        }
        // The product's leading bit is to land at 2^leading: its lowest bit
        // is then at 2^(leading - 64), split between the two factors.
        const int leading = ops.power();
        const int lowA = ops.between(-8000, 8000);
        const int lowB = leading - 64 - lowA;
        const int widthB = 65 - width;
        if (lowB < -16445 || lowB + widthB - 1 > 16383) {
            continue; // b would not be an extended value
        }
        ++ties;
        const long double a = ops.value(x, lowA);
        const long double b = ops.value(y, lowB);
        const long double expected = nativeProduct(a, b);
        const long double got = calc::soft::multiply(a, b);
        ASSERT_TRUE(same(got, expected))
            << hex(a) << " * " << hex(b) << ": " << hex(got) << ", processor " << hex(expected);
    }
}

TEST(ExtendedDifferential, OperationsOnSpecialValuesMatchTheProcessor) {
    const long double inf = INFINITY;
    const std::vector<long double> values{0.0L,      -0.0L, 1.0L, -3.0L, LDBL_MIN,   LDBL_TRUE_MIN,
                                          -LDBL_MAX, inf,   -inf, NAN,   0x1p-16400L};
    for (const long double a : values) {
        for (const long double b : values) {
            EXPECT_TRUE(same(calc::soft::multiply(a, b), nativeProduct(a, b)))
                << hex(a) << " * " << hex(b);
            EXPECT_TRUE(same(calc::soft::divide(a, b), nativeQuotient(a, b)))
                << hex(a) << " / " << hex(b);
        }
    }
}

// The exact decimal text of a number held by MPFR: 12,000 significant digits
// are more than any number of at most 66 significant bits in the extended
// range has.
std::string exactDecimal(const mpfr_t x) {
    char* text = nullptr;
    mpfr_asprintf(&text, "%.12000Re", x);
    std::string result(text);
    mpfr_free_str(text);
    return result;
}

// Texts at, just above and just below the halfway points between
// neighbouring extended values all over the range, and short texts of random
// values, read by the program's conversion and by the C library.
TEST(ExtendedDifferential, ReadingMatchesTheCLibrary) {
    Operands ops(0x5eed0004);
    mpfr_t middle;
    mpfr_t nudged;
    mpfr_init2(middle, 66);
    mpfr_init2(nudged, 200);
    const calc::NumberFormat point;
    std::vector<std::string> texts;
    for (int i = 0; i < 600; ++i) {
        const long double x = std::fabs(ops.withLeadingPower(ops.power()));
        const long double next = std::nextafter(x, INFINITY);
        mpfr_set_ld(middle, x, MPFR_RNDN);
        mpfr_t upper;
        mpfr_init2(upper, 66);
        mpfr_set_ld(upper, next, MPFR_RNDN);
        mpfr_add(middle, middle, upper, MPFR_RNDN); // exact at 66 bits
        mpfr_div_2ui(middle, middle, 1, MPFR_RNDN);
        mpfr_clear(upper);
        texts.push_back(exactDecimal(middle));
        mpfr_set(nudged, middle, MPFR_RNDN);
        mpfr_nextabove(nudged);
        texts.push_back(exactDecimal(nudged));
        mpfr_set(nudged, middle, MPFR_RNDN);
        mpfr_nextbelow(nudged);
        texts.push_back(exactDecimal(nudged));

        char shortText[64];
        std::snprintf(shortText, sizeof shortText, "%.*Le", ops.between(0, 25), x);
        texts.emplace_back(shortText);
    }
    mpfr_clear(middle);
    mpfr_clear(nudged);

    for (const std::string& text : texts) {
        const long double expected = nativeRead(text);
        if (std::isinf(expected)) {
            EXPECT_THROW(calc::strToFloat(text, point), calc::EConvertError) << text.substr(0, 40);
            continue;
        }
        const long double got = calc::strToFloat(text, point);
        ASSERT_TRUE(same(got, expected))
            << text.substr(0, 60) << "...: " << hex(got) << ", C library " << hex(expected);
    }
}

} // namespace
