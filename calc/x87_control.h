#pragma once

// The x87 control word of the calling thread, read and written as a whole.
// Only where the processor has an x87 unit (calc/fpu_x87.cpp).

#include <cstdint>

namespace calc::x87 {

// Fields of the control word.
inline constexpr std::uint16_t kPrecisionMask = 0x0300;
inline constexpr std::uint16_t kPrecision24 = 0x0000;
inline constexpr std::uint16_t kPrecision53 = 0x0200;
inline constexpr std::uint16_t kPrecision64 = 0x0300;
inline constexpr std::uint16_t kRoundingMask = 0x0C00;
inline constexpr std::uint16_t kRoundToNearest = 0x0000;
inline constexpr std::uint16_t kRoundTowardZero = 0x0C00;
inline constexpr std::uint16_t kExceptionMasks = 0x003F;

std::uint16_t ControlWord();
void SetControlWord(std::uint16_t word);

} // namespace calc::x87
