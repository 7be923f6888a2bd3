// VersionString: the text the status line gets, from the executable file.
// What every system gives alike; version_string_file_test.cpp holds what
// the systems whose program is a file show, version_string_elf_test.cpp,
// version_string_windows_test.cpp and version_string_web_test.cpp what only
// one system shows.

#include <limits>
#include <new>
#include <optional>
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

TEST(VersionString, ReadsTheRunningExecutable) {
    std::string text;
    utils::VersionString(text);
    EXPECT_EQ(text, kVersion);
}

TEST(VersionString, ReplacesWhatWasPassedIn) {
    std::string text = "V1.0.0.3";
    utils::VersionString(text);
    EXPECT_EQ(text, kVersion);
}

// A size as large as a version resource gets.
constexpr std::size_t kLargeResource = 0xFFFF;

// The steps after the size, made to fail as they may when the file changes
// between the calls or memory runs short.
std::size_t hugeSize(const std::string&, int&) {
    return std::numeric_limits<std::size_t>::max();
}
std::size_t largestSize(const std::string&, int&) {
    return kLargeResource;
}
std::size_t smallSize(const std::string&, int&) {
    return 64;
}
bool readFails(const std::string&, std::span<std::byte>) {
    return false;
}
bool readThrows(const std::string&, std::span<std::byte>) {
    throw std::bad_alloc();
}

TEST(VersionStringUsing, FailingReservationOrReadGivesGetmemFailed) {
    fixture::TempDir dir;
    const std::string plain =
        dir.write("plain", fixture::BuildElf({{".text", ToBytes("\xC3")}}).bytes);
    const std::string program =
        dir.write("program", fixture::ElfWithResource(fixture::ProgramResource()).bytes);
    struct Row {
        const char* name;
        utils::VersionInfoSource source;
        std::string path;
    };
    for (const Row& row : {
             // 2 × n + 1 does not fit in a size_t.
             Row{"SizeOverflows", {hugeSize, utils::FileVersionInfo}, program},
             Row{"ReadFails", {largestSize, readFails}, program},
             Row{"ReadRaises", {largestSize, readThrows}, program},
             // The file lost its resource after its size was taken.
             Row{"ResourceGoneBeforeTheRead", {smallSize, utils::FileVersionInfo}, plain},
         }) {
        std::string text = kPassedIn;
        utils::VersionStringUsing(row.source, row.path, text);
        EXPECT_EQ(text, "getmem failed") << row.name;
    }
}

TEST(VersionBufferSize, IsTwiceTheSizePlusOneOrNothing) {
    constexpr std::size_t max = std::numeric_limits<std::size_t>::max();
    struct Row {
        std::size_t n;
        std::optional<std::size_t> size;
    };
    for (const Row& row : {Row{1, 3}, Row{kLargeResource, 0x1FFFF}, Row{max / 2, max},
                           Row{max / 2 + 1, std::nullopt}, Row{max, std::nullopt}}) {
        EXPECT_EQ(utils::VersionBufferSize(row.n), row.size) << "n = " << row.n;
    }
}

} // namespace
