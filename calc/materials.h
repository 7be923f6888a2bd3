#pragma once

// The eight work materials and their recommended cutting-speed ranges, in
// surface feet per minute, for a high-speed-steel and for a carbide tool.
// Index i of every table belongs to item i of both material groups.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/numbers.h"

namespace calc {

struct TSpeedRange {
    float LowSpeed;
    float HighSpeed;
};

inline constexpr std::size_t kMaterialCount = 8;

inline constexpr std::array<std::string_view, kMaterialCount> MaterialNames{
    "Aluminum",       "Brass",          "Bronze",          "Gray cast Iron",
    "low carb steel", "med carb steel", "high carb steel", "stainless steel"};

inline constexpr std::array<TSpeedRange, kMaterialCount> HssSpeeds{{
    {300, 800},
    {200, 400},
    {65, 130},
    {50, 80},
    {60, 100},
    {50, 80},
    {40, 70},
    {30, 80},
}};

inline constexpr std::array<TSpeedRange, kMaterialCount> CarbideSpeeds{{
    {1000, 2000},
    {500, 800},
    {200, 400},
    {250, 350},
    {300, 600},
    {225, 400},
    {150, 250},
    {100, 300},
}};

// The caption of one material in a group: its name and its speed range in the
// current unit mode, in the fixed-pitch layout "%-16.16s %.0f-%.0f".
std::string materialCaption(std::size_t index, const TSpeedRange& range, bool metric,
                            const NumberFormat& fmt);

} // namespace calc
