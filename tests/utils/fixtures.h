#pragma once

// Test files for the version reader: small ELF files built in memory around a
// version resource, written to a temporary folder that goes away afterwards.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "resources/versiongen.h"
#include "utils/version_info.h"

namespace fixture {

using Bytes = std::vector<std::byte>;

inline constexpr std::uint32_t kProgBits = 1;
inline constexpr std::uint32_t kNoBits = 8;
inline constexpr std::size_t kElfHeaderSize = 64;
inline constexpr std::size_t kSectionHeaderSize = 64;

struct ElfSection {
    std::string name;
    Bytes data;
    std::uint32_t type = kProgBits;
};

// A 64-bit little-endian ELF file: the header, each section's data, the name
// table, then the section header table: the null section, the given sections
// in order (indexes 1, 2, ...) and the name table ".shstrtab" last.
struct ElfImage {
    Bytes bytes;
    std::size_t sectionTable = 0;         // offset of the section header table
    std::vector<std::size_t> dataOffsets; // where each given section's data lies
    std::size_t namesIndex = 0;           // index of ".shstrtab"
    std::size_t namesOffset = 0;          // where the name table's data lies

    std::size_t header(std::size_t index) const {
        return sectionTable + index * kSectionHeaderSize;
    }
};

ElfImage BuildElf(const std::vector<ElfSection>& sections);

// The usual test executable: one ".velmorin.version" section holding resource.
ElfImage ElfWithResource(const Bytes& resource);

void Put16(Bytes& bytes, std::size_t at, std::uint16_t value);
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value);
void Put64(Bytes& bytes, std::size_t at, std::uint64_t value);
std::uint16_t Get16(const Bytes& bytes, std::size_t at);

Bytes ToBytes(std::string_view text);
// Where text (with its zero byte when withZero) first occurs in bytes; fails
// the test when it is not there.
std::size_t Find(const Bytes& bytes, std::string_view text, bool withZero = true);

Bytes ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// The description the build embeds in every executable, and its bytes.
resources::VersionDescription ProgramDescription();
Bytes ProgramResource();

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path file(std::string_view name) const { return path_ / name; }
    // Writes bytes to a file of the folder and returns its path.
    std::string write(std::string_view name, const Bytes& bytes) const;

private:
    std::filesystem::path path_;
};

// A test with a folder of its own and the bytes of the running test program's
// file, to write copies of it.
class OwnExecutableCopy : public ::testing::Test {
protected:
    TempDir dir;
    Bytes self = ReadFile(utils::OwnExecutablePath());
};

// The version the build embeds in the test programs.
inline const std::string kVersion = VELMORIN_PROJECT_VERSION;
// What a test passes to VersionStringOf, to tell "left as passed in" from an
// empty value.
inline const std::string kPassedIn = "passed in";

// VersionStringOf(path), starting from kPassedIn.
std::string VersionOf(const std::string& path);

} // namespace fixture
