// VersionString on Windows executables: the VERSIONINFO resource that windres
// compiled from the version description, read with the system's version
// functions.

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "utils/version.h"
#include "utils/version_info.h"

namespace {

using fixture::Bytes;
using fixture::kPassedIn;
using fixture::kVersion;
using fixture::ToBytes;

// The test programs the build puts beside this one.
std::string besideThisProgram(const char* name) {
    return (std::filesystem::path(utils::OwnExecutablePath()).parent_path() / name).string();
}

// "error code " and a system error code. The number itself is the system's:
// for a program without the resource Windows gives 1813
// (ERROR_RESOURCE_TYPE_NOT_FOUND) where Wine gives 1812, so only the form
// is checked.
::testing::AssertionResult isErrorCode(const std::string& text) {
    static const std::regex errorText("error code [1-9][0-9]*");
    if (std::regex_match(text, errorText)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << '"' << text << "\" is no error code";
}

TEST(VersionStringOf, ProgramWithoutTheResourceGivesTheErrorCode) {
    EXPECT_TRUE(isErrorCode(fixture::VersionOf(besideThisProgram(VELMORIN_PLAIN_PROGRAM))));
}

TEST(VersionStringOf, FileThatIsNoProgramGivesTheErrorCode) {
    fixture::TempDir dir;
    EXPECT_TRUE(isErrorCode(fixture::VersionOf(dir.write("text", ToBytes("echo 1.0.0.4\r\n")))));
    EXPECT_TRUE(isErrorCode(fixture::VersionOf(dir.write("empty", {}))));
    EXPECT_EQ(fixture::VersionOf(dir.file("missing").string()),
              "error code 2"); // ERROR_FILE_NOT_FOUND
}

// A resource whose only string table is another language's: the lookup finds
// nothing and the text stays as passed in.
TEST(VersionStringOf, OtherStringTableLeavesTheText) {
    EXPECT_EQ(fixture::VersionOf(besideThisProgram(VELMORIN_OTHER_TABLE_PROGRAM)), kPassedIn);
}

// The program's resource, read back through the system's functions, holds
// what the description says: each string of the table, the translation
// entry and the fixed file and product versions.
class OwnResource : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string self = utils::OwnExecutablePath();
        int error = 0;
        const std::size_t n = utils::FileVersionInfoSize(self, error);
        ASSERT_GT(n, 0u) << "error " << error;
        info.resize(n);
        ASSERT_TRUE(utils::FileVersionInfo(self, info));
    }

    std::string text(const std::string& path) {
        std::span<const std::byte> value;
        if (!utils::QueryVersionValue(info, path, value)) {
            ADD_FAILURE() << "nothing at " << path;
            return {};
        }
        const std::string all(reinterpret_cast<const char*>(value.data()), value.size());
        return all.substr(0, all.find('\0'));
    }

    std::uint32_t number(std::span<const std::byte> value, std::size_t at) {
        std::uint32_t n = 0;
        for (std::size_t i = 4; i-- > 0;) {
            n = n << 8 | std::to_integer<std::uint32_t>(value[at + i]);
        }
        return n;
    }

    Bytes info;
    const resources::VersionDescription description = fixture::ProgramDescription();
};

TEST_F(OwnResource, HoldsEveryStringOfTheDescription) {
    ASSERT_EQ(description.tableKey, "040904E4");
    for (const auto& [name, value] : description.strings) {
        EXPECT_EQ(text("\\StringFileInfo\\040904E4\\" + name), value) << name;
        // Spelt as VersionString spells it, with doubled separators.
        EXPECT_EQ(text("\\\\StringFileInfo\\\\040904E4\\\\" + name), value) << name;
    }
}

TEST_F(OwnResource, HoldsTheTranslationAndTheFixedVersions) {
    std::span<const std::byte> value;
    ASSERT_TRUE(utils::QueryVersionValue(info, "\\VarFileInfo\\Translation", value));
    ASSERT_EQ(value.size(), 4u);
    EXPECT_EQ(number(value, 0), std::uint32_t{description.codePage} << 16 | description.language);

    ASSERT_TRUE(utils::QueryVersionValue(info, "\\", value));
    ASSERT_GE(value.size(), 52u);
    const auto high = [](const resources::FourPartVersion& v) {
        return std::uint32_t{v[0]} << 16 | v[1];
    };
    const auto low = [](const resources::FourPartVersion& v) {
        return std::uint32_t{v[2]} << 16 | v[3];
    };
    EXPECT_EQ(number(value, 0), 0xFEEF04BDu); // the fixed information's signature
    EXPECT_EQ(number(value, 8), high(description.fileVersion));
    EXPECT_EQ(number(value, 12), low(description.fileVersion));
    EXPECT_EQ(number(value, 16), high(description.productVersion));
    EXPECT_EQ(number(value, 20), low(description.productVersion));
}

} // namespace
