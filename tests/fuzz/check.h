#pragma once

// What a fuzz target does when a property fails: say which, with the text
// it was working on, and abort, so that libFuzzer keeps the input and the
// corpus replay fails its test.

#include <cmath>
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

// NaN and infinity have texts of their own in every format; true when x is
// one of them (its text checked), so the caller has nothing more to check.
inline bool checkNonFiniteText(long double x, const std::string& text, std::string_view detail) {
    if (std::isnan(x)) {
        check(text == "NAN", "not-a-number reads NAN", detail);
        return true;
    }
    if (std::isinf(x)) {
        check(text == (x < 0 ? "-INF" : "INF"), "infinity reads INF", detail);
        return true;
    }
    return false;
}

// An error message is a C string: it ends at its first zero byte (the box
// that shows it would end there too), so a text quoted in it may be cut.
inline std::string upToZeroByte(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

} // namespace fuzzcheck
