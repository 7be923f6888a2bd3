#pragma once

// Names the rows of a parameterised table after their `name` member, so that
// a failure names the case and a single row can be run with --gtest_filter.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace calctest {

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

// Prints a row as its name in failure reports instead of its bytes. A test
// file brings it in with `using calctest::PrintTo;` next to its case types.
template <typename Case>
requires requires(const Case& c) {
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

} // namespace calctest
