#pragma once

// What a fuzz target does when a property fails: say which, with the text
// it was working on, and abort, so that libFuzzer keeps the input and the
// corpus replay fails its test.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzcheck {

[[noreturn]] inline void fail(const char* property, std::string_view detail) {
    std::fprintf(stderr, "property failed: %s\n  %.*s\n", property, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void check(bool holds, const char* property, std::string_view detail) {
    if (!holds) {
        fail(property, detail);
    }
}

// An error message is a C string: it ends at its first zero byte (the box
// that shows it would end there too), so a text quoted in it may be cut.
inline std::string upToZeroByte(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

} // namespace fuzzcheck
