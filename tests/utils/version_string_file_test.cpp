// VersionString on the systems whose program is a file (Linux, Windows): a
// copy of it reads the same.

#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

using fixture::OwnExecutableCopy;

TEST_F(OwnExecutableCopy, HasTheSameVersion) {
    EXPECT_EQ(fixture::VersionOf(dir.write("copy", self)), fixture::kVersion);
}

} // namespace
