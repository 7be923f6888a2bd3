// The floating-point unit's start-up setting: whatever precision and
// rounding the thread starts with (Windows may start it at 53 bits), the
// extended steps round as they do on Linux once it is set.

#include <gtest/gtest.h>

#include <cstdint>

#include "calc/fpu.h"
#include "calc/machining.h"
#include "calc/numbers.h"
#include "calc/x87_control.h"

namespace {

using calc::Extended;
namespace x87 = calc::x87;

// Puts the thread's control word back after each test.
class ControlWord : public ::testing::Test {
protected:
    void TearDown() override { x87::SetControlWord(saved_); }

    // The control word with other precision and rounding fields.
    std::uint16_t with(std::uint16_t precision, std::uint16_t rounding) {
        return static_cast<std::uint16_t>((saved_ & ~(x87::kPrecisionMask | x87::kRoundingMask)) |
                                          precision | rounding);
    }

private:
    const std::uint16_t saved_ = x87::ControlWord();
};

struct Row {
    const char* name;
    Extended (*compute)();
    Extended expected; // bit for bit, as on Linux
};

// Results whose last bits need a 64-bit mantissa rounded to nearest: each
// differs when the steps round to 53 bits or toward zero. The operands come
// through volatiles so that the compiler cannot work them out beforehand.
volatile Extended one = 1;
volatile Extended two = 2;
volatile Extended three = 3;
volatile float speed = 800;
volatile float diameter = 0.7f;

const Row kRows[] = {
    {"OneThird", [] { return calc::divide(one, three); }, 0xa.aaaaaaaaaaaaaabp-5L},
    {"TwoThirds", [] { return calc::divide(two, three); }, 0xa.aaaaaaaaaaaaaabp-4L},
    {"SpindleSpeed800Over3", [] { return calc::spindleSpeed(speed, three); },
     0x8.555555555555555p+7L},
    {"SpindleSpeed300AtPoint7", [] { return calc::spindleSpeed(300, diameter); },
     0xd.64924cf829ccd93p+7L},
    {"ThreeInches", [] { return calc::multiply(calc::kMillimetresPerInch, three); },
     0x9.866666666666666p+3L},
    {"OneMillimetre", [] { return calc::divide(one, calc::kMillimetresPerInch); },
     0xa.142850a142850a1p-8L},
};

TEST_F(ControlWord, SetsA64BitMantissaRoundingToNearest) {
    for (const std::uint16_t start : {with(x87::kPrecision53, x87::kRoundToNearest),
                                      with(x87::kPrecision24, x87::kRoundTowardZero),
                                      with(x87::kPrecision64, x87::kRoundTowardZero)}) {
        x87::SetControlWord(start);
        calc::UseExtendedPrecision();
        const std::uint16_t word = x87::ControlWord();
        EXPECT_EQ(word & (x87::kPrecisionMask | x87::kRoundingMask), x87::kPrecision64)
            << std::hex << "from 0x" << start;
        EXPECT_EQ(word & x87::kExceptionMasks, start & x87::kExceptionMasks)
            << std::hex << "from 0x" << start;
    }
}

TEST_F(ControlWord, ResultsAfterA53BitStartAreThoseOfLinux) {
    // At 53 bits every row comes out otherwise: the table can tell.
    x87::SetControlWord(with(x87::kPrecision53, x87::kRoundToNearest));
    for (const Row& row : kRows) {
        EXPECT_NE(row.compute(), row.expected) << row.name << " at 53 bits";
    }
    calc::UseExtendedPrecision();
    for (const Row& row : kRows) {
        EXPECT_EQ(row.compute(), row.expected) << row.name;
    }
}

TEST_F(ControlWord, ResultsAfterATruncatingStartAreThoseOfLinux) {
    x87::SetControlWord(with(x87::kPrecision64, x87::kRoundTowardZero));
    int differing = 0;
    for (const Row& row : kRows) {
        differing += row.compute() != row.expected ? 1 : 0;
    }
    EXPECT_GT(differing, 0);
    calc::UseExtendedPrecision();
    for (const Row& row : kRows) {
        EXPECT_EQ(row.compute(), row.expected) << row.name;
    }
}

} // namespace
