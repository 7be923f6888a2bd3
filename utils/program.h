#pragma once

#include <string_view>

namespace utils {

// The program's name: the window's title, the caption of its error boxes,
// the application name and the first word of its --version answer.
inline constexpr std::string_view kProgramName = "Velmorin";

} // namespace utils
