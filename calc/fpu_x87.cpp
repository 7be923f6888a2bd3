#include "calc/fpu.h"
#include "calc/x87_control.h"

namespace calc {

namespace x87 {

// The "memory" clobbers keep the compiler from moving loads and stores, and
// the calls around them, across the change of the control word.
std::uint16_t ControlWord() {
    std::uint16_t word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

void SetControlWord(std::uint16_t word) {
    __asm__ __volatile__("fldcw %0" : : "m"(word) : "memory");
}

} // namespace x87

void UseExtendedPrecision() {
    const std::uint16_t word = x87::ControlWord();
    const auto wanted =
        static_cast<std::uint16_t>((word & ~(x87::kPrecisionMask | x87::kRoundingMask)) |
                                   x87::kPrecision64 | x87::kRoundToNearest);
    if (wanted != word) {
        x87::SetControlWord(wanted);
    }
}

} // namespace calc
