// VersionString in the browser, where the version resource is built into the
// module's data: the module's own name reads it, any other path names no
// file. A module without the resource is tests/utils/no_resource_web.cpp.

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "utils/version.h"
#include "utils/version_info.h"

namespace {

TEST(VersionStringInTheBrowser, ReadsTheModuleByItsName) {
    EXPECT_EQ(utils::OwnExecutablePath(), "velmorin.wasm");
    EXPECT_EQ(fixture::VersionOf(utils::OwnExecutablePath()), fixture::kVersion);
}

TEST(VersionStringInTheBrowser, AnyOtherPathIsNoFile) {
    for (const std::string path : {"", "velmorin", "/velmorin.wasm", "velmorin.js"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fixture::VersionOf(path), "error code " + std::to_string(ENOENT));
    }
}

} // namespace
