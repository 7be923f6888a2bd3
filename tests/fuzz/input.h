#pragma once

// Turning fuzz input bytes into the values a target works on.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace fuzzinput {

// The decimal separators a locale may give: one or two bytes.
inline constexpr std::array<std::string_view, 4> kSeparators{".", ",", "\xd9\xab", "\xc2\xb7"};

// The value of ten bytes in the x87 extended layout (little-endian: 64-bit
// significand with its explicit integer bit, then sign and 15-bit exponent).
inline long double fromX87Layout(const std::array<std::uint8_t, 16>& raw) {
#if LDBL_MANT_DIG == 64
    long double x = 0;
    std::memcpy(&x, raw.data(), 10);
    return x;
#else
    // long double is wider here: the same value from its fields.
    std::uint64_t significand = 0;
    std::memcpy(&significand, raw.data(), 8);
    const int exponent = raw[8] | (raw[9] & 0x7F) << 8;
    long double x = 0;
    if (exponent == 0x7FFF) {
        x = (significand << 1) == 0 ? INFINITY : NAN;
    } else {
        // Denormals share the exponent of the smallest normals.
        x = std::ldexp(static_cast<long double>(significand), std::max(exponent, 1) - 16383 - 63);
    }
    return (raw[9] & 0x80) != 0 ? -x : x;
#endif
}

// Reads bytes off the front of the input; past its end it gives zeros.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size) {}

    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    // Any extended value the processor's arithmetic can produce: ten bytes
    // of sign, exponent and mantissa, with the explicit integer bit set as
    // the exponent requires (the x87 unnormal encodings never come out of an
    // operation, so they are not numbers the program can meet).
    long double extended() {
        std::array<std::uint8_t, 16> raw{};
        for (std::size_t i = 0; i < 10; ++i) {
            raw[i] = byte();
        }
        const bool denormal = (raw[8] | (raw[9] & 0x7F)) == 0;
        raw[7] = static_cast<std::uint8_t>(denormal ? raw[7] & 0x7F : raw[7] | 0x80);
        return fromX87Layout(raw);
    }

    std::string_view separator() { return kSeparators[byte() % kSeparators.size()]; }

    std::string_view rest() {
        const auto* begin = reinterpret_cast<const char*>(m_data + m_at);
        const std::size_t left = m_size - std::min(m_at, m_size);
        m_at = m_size;
        return {begin, left};
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// 10^e in long double, by squaring. Not the C library's powl and log10l:
// where long double is wider than the x87 type but the library is musl
// (the browser build's), those work in double and overflow past 1.8e308.
inline long double powerOfTen(int e) {
    // 10^4931 is the largest power of ten below the largest long double.
    constexpr int kLargest = 4931;
    if (e < -kLargest) {
        return powerOfTen(-kLargest) / powerOfTen(-kLargest - e);
    }
    long double result = 1;
    long double square = 10;
    for (int n = e < 0 ? -e : e; n > 0; n >>= 1) {
        if ((n & 1) != 0) {
            result *= square;
        }
        if (n > 1) {
            square *= square;
        }
    }
    return e < 0 ? 1 / result : result;
}

// The power of ten of x's leading digit (x finite and not zero).
inline int leadingPower(long double x) {
    const long double magnitude = std::fabs(x);
    // log10(x) from x's binary exponent, near enough to settle below.
    int binary = 0;
    const long double mantissa = std::frexp(magnitude, &binary);
    int e = static_cast<int>(
        std::floor((binary + std::log2(static_cast<double>(mantissa))) * 0.30102999566398119521));
    while (powerOfTen(e) > magnitude) {
        --e;
    }
    while (powerOfTen(e + 1) <= magnitude) {
        ++e;
    }
    return e;
}

// The largest error a number written with `kept` significant digits may have
// against x (finite, not zero) after the program's two roundings, first to
// 18 significant digits and then to the digits kept, plus the rounding of
// reading it back.
inline long double significantDigitsError(long double x, int kept) {
    const int e = leadingPower(x);
    return 0.5L * powerOfTen(e - kept + 1) + 0.5L * powerOfTen(e - 17) + std::fabs(x) * 0x1p-62L;
}

} // namespace fuzzinput
