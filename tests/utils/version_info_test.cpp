// Reading version information: finding the section in an ELF file and looking
// values up in the block tree.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "utils/elf_version_info.h"

namespace {

using fixture::Bytes;
using fixture::ToBytes;

// The length comes from the span, so zero bytes inside or at the end are kept and can be compared.
std::string textOf(std::span<const std::byte> value) {
    return std::string(reinterpret_cast<const char*>(value.data()), value.size());
}

// A resource with values that differ from the program's own, so that a
// lookup shows which one it found.
resources::VersionDescription sampleDescription() {
    resources::VersionDescription d;
    d.fileVersion = {2, 3, 4, 5};
    d.productVersion = {6, 7, 8, 9};
    // The table key spells these two numbers in hexadecimal, 0409 then 04E4, and the Translation
    // value holds the same pair as little-endian words. Change them together, along with the paths
    // in the tables below.
    d.language = 0x0409;
    d.codePage = 0x04E4;
    d.tableKey = "040904E4";
    // ProductName is empty on purpose: a lookup must tell a string that is present but empty from
    // one that is missing.
    d.strings = {{"CompanyName", "Shop"},
                 {"FileVersion", "2.3.4.5"},
                 {"ProductName", ""},
                 {"ProductVersion", "6.0"}};
    return d;
}

// One row of the lookup table. An empty optional means the lookup must fail, while a string of one
// zero byte means it must succeed with empty text.
struct Lookup {
    const char* name;
    const char* path;
    std::optional<std::string> value; // the value with its zero byte; none: not found
};

// Test output names the row rather than dumping its bytes.
void PrintTo(const Lookup& row, std::ostream* os) {
    *os << row.name;
}

class QueryVersionValueTest : public ::testing::TestWithParam<Lookup> {};

TEST_P(QueryVersionValueTest, FindsTheValueAtThePath) {
    const Bytes info = resources::BuildVersionResource(sampleDescription());
    std::span<const std::byte> value;
    const bool found = utils::QueryVersionValue(info, GetParam().path, value);
    // An assertion and not an expectation: it stops the test on a mismatch, so the expected value
    // is read below when there is one.
    ASSERT_EQ(found, GetParam().value.has_value());
    if (found) {
        EXPECT_EQ(textOf(value), *GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QueryVersionValueTest,
    ::testing::Values(
        Lookup{"DoubledSeparators", R"(\\StringFileInfo\\040904E4\\FileVersion)",
               std::string("2.3.4.5\0", 8)},
        Lookup{"SingleSeparators", R"(\StringFileInfo\040904E4\FileVersion)",
               std::string("2.3.4.5\0", 8)},
        Lookup{"NoLeadingSeparator", R"(StringFileInfo\040904E4\ProductVersion)",
               std::string("6.0\0", 4)},
        Lookup{"KeysIgnoreCase", R"(\stringfileinfo\040904e4\FILEVERSION)",
               std::string("2.3.4.5\0", 8)},
        Lookup{"EmptyString", R"(\StringFileInfo\040904E4\ProductName)", std::string("\0", 1)},
        Lookup{"Translation", R"(\VarFileInfo\Translation)", std::string("\x09\x04\xE4\x04", 4)},
        Lookup{"MissingString", R"(\StringFileInfo\040904E4\LegalCopyright)", std::nullopt},
        Lookup{"OtherStringTable", R"(\StringFileInfo\040704B0\FileVersion)", std::nullopt},
        Lookup{"KeyPrefix", R"(\StringFileInfo\040904E4\FileVers)", std::nullopt},
        Lookup{"KeyExtended", R"(\StringFileInfo\040904E4\FileVersions)", std::nullopt},
        Lookup{"BelowAString", R"(\StringFileInfo\040904E4\FileVersion\x)", std::nullopt},
        Lookup{"StringAtTheWrongLevel", R"(\StringFileInfo\FileVersion)", std::nullopt},
        Lookup{"ForwardSlashes", "/StringFileInfo/040904E4/FileVersion", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// None of the three paths holds a key, so each one stops at the root block, whose value is the
// 52-byte fixed structure.
TEST(QueryVersionValue, RootPathGivesTheFixedFileInformation) {
    const Bytes info = resources::BuildVersionResource(sampleDescription());
    for (const char* path : {"\\", "", "\\\\"}) {
        std::span<const std::byte> value;
        ASSERT_TRUE(utils::QueryVersionValue(info, path, value)) << path;
        ASSERT_EQ(value.size(), 52u);
        // Copied because Get16 takes a Bytes vector, not a span.
        const Bytes fixed(value.begin(), value.end());
        // The 32-bit signature 0xFEEF04BD is stored little-endian, so its low half comes first.
        EXPECT_EQ(fixture::Get16(fixed, 0), 0x04BD) << "signature, low half";
        EXPECT_EQ(fixture::Get16(fixed, 2), 0xFEEF) << "signature, high half";
        EXPECT_EQ(fixture::Get16(fixed, 8), 3) << "file version, minor";
        EXPECT_EQ(fixture::Get16(fixed, 10), 2) << "file version, major";
        EXPECT_EQ(fixture::Get16(fixed, 12), 5) << "file version, tweak";
        EXPECT_EQ(fixture::Get16(fixed, 14), 4) << "file version, patch";
    }
}

// A mutation of the sample resource that leaves it without a readable file
// version.
struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*apply)(Bytes& info);
};

void PrintTo(const Damage& row, std::ostream* os) {
    *os << row.name;
}

// Gives the offset of the block with this key. A block starts with its length at +0 and its
// value's length at +2, and the key's text begins at +6. The key must be present: Find returns 0
// on a miss, and taking 6 from that would wrap round to a huge offset.
std::size_t blockOf(const Bytes& info, const char* key) {
    return fixture::Find(info, key) - 6;
}

class DamagedTree : public ::testing::TestWithParam<Damage> {};

// The path is the one QueryVersionValueTest finds in the undamaged sample, so a miss here comes
// from the row's damage.
TEST_P(DamagedTree, FindsNothing) {
    Bytes info = resources::BuildVersionResource(sampleDescription());
    GetParam().apply(info);
    std::span<const std::byte> value;
    EXPECT_FALSE(
        utils::QueryVersionValue(info, R"(\\StringFileInfo\\040904E4\\FileVersion)", value));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedTree,
    ::testing::Values(
        Damage{"RootLengthZero", [](Bytes& b) { fixture::Put16(b, 0, 0); }},
        Damage{"RootLengthBelowHeader", [](Bytes& b) { fixture::Put16(b, 0, 5); }},
        Damage{"RootLongerThanInfo", [](Bytes& b) { fixture::Put16(b, 0, 0xFFFF); }},
        Damage{"RootKeyChanged", [](Bytes& b) { b[6] = std::byte{'X'}; }},
        Damage{"RootValueBeyondRoot", [](Bytes& b) { fixture::Put16(b, 2, 0xFFFF); }},
        Damage{"StringFileInfoLengthZero",
               [](Bytes& b) { fixture::Put16(b, blockOf(b, "StringFileInfo"), 0); }},
        Damage{"TableLengthBeyondParent",
               [](Bytes& b) { fixture::Put16(b, blockOf(b, "040904E4"), 0xFFF0); }},
        Damage{"TableLengthCutsOffStrings",
               [](Bytes& b) { fixture::Put16(b, blockOf(b, "040904E4"), 20); }},
        Damage{"StringLengthBeyondTable",
               [](Bytes& b) { fixture::Put16(b, blockOf(b, "CompanyName"), 0x1000); }},
        Damage{"StringValueBeyondBlock",
               [](Bytes& b) { fixture::Put16(b, blockOf(b, "FileVersion") + 2, 0x1000); }},
        Damage{"TextWithoutZeroByte",
               [](Bytes& b) { b[fixture::Find(b, "2.3.4.5") + 7] = std::byte{'6'}; }},
        Damage{"KeyRunsToTheEnd",
               [](Bytes& b) {
                   // Key bytes fill the string's whole block: no zero byte ends it.
                   const std::size_t block = blockOf(b, "FileVersion");
                   // The block's own length gives its end. The loop starts at +6 and leaves that
                   // length as it was, so the missing zero byte is what the reader has to notice.
                   const std::size_t end = block + fixture::Get16(b, block);
                   for (std::size_t i = block + 6; i < end; ++i) {
                       b[i] = std::byte{'k'};
                   }
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// A resource cut short anywhere, as by a short section: its root then claims
// more bytes than there are, and nothing is read past the end.
TEST(QueryVersionValue, TruncatedInfoFindsNothing) {
    const Bytes info = resources::BuildVersionResource(sampleDescription());
    // Runs from an empty buffer to one byte short; the full length is left out because there the
    // lookup succeeds.
    for (std::size_t length = 0; length < info.size(); ++length) {
        // A copy and not a span over info, so that the bytes cut off do not lie readable just
        // behind the end.
        const Bytes cut(info.begin(), info.begin() + static_cast<std::ptrdiff_t>(length));
        std::span<const std::byte> value;
        EXPECT_FALSE(
            utils::QueryVersionValue(cut, "\\StringFileInfo\\040904E4\\FileVersion", value))
            << "length " << length;
    }
}

// Every byte of the tree overwritten in turn: a lookup either finds nothing or
// a value inside the buffer, never more (the sanitizer build watches reads).
TEST(QueryVersionValue, CorruptedBytesStayInsideTheBuffer) {
    const Bytes original = resources::BuildVersionResource(sampleDescription());
    for (std::size_t at = 0; at < original.size(); ++at) {
        // Zero and 0xFF give the extremes of a length byte, and the two flips give a value off by
        // one and one off by 128: 0x34 becomes 00, FF, 35 and B4. A replacement may equal the
        // original byte, which leaves the tree intact and does no harm here.
        for (const std::byte replacement :
             {std::byte{0x00}, std::byte{0xFF}, original[at] ^ std::byte{0x01},
              original[at] ^ std::byte{0x80}}) {
            // A buffer of exactly the tree's size, so that any read beyond it is
            // one past the allocation.
            const std::unique_ptr<std::byte[]> info(new std::byte[original.size()]);
            // Starts from the original each time, so that at most one byte differs and damage does
            // not pile up.
            std::copy(original.begin(), original.end(), info.get());
            info[at] = replacement;
            const std::span<const std::byte> view(info.get(), original.size());
            // The three paths lead to a string, the translation pair and the root's fixed value,
            // so each kind of value is read from the damaged tree.
            for (const char* path :
                 {"\\StringFileInfo\\040904E4\\FileVersion", "\\VarFileInfo\\Translation", "\\"}) {
                std::span<const std::byte> value;
                // Either answer is accepted, since a changed byte inside a text still leaves a
                // readable value. What counts is where the value lies.
                if (utils::QueryVersionValue(view, path, value)) {
                    EXPECT_GE(value.data(), view.data());
                    // Equality is allowed: a value may end exactly where the buffer does.
                    EXPECT_LE(value.data() + value.size(), view.data() + view.size());
                }
            }
        }
    }
}

// googletest makes a new object for each test, so each gets an empty folder that is removed when
// the test ends.
class VersionInfoFile : public ::testing::Test {
protected:
    fixture::TempDir dir;
};

TEST_F(VersionInfoFile, ReadsTheSectionOfAnElfFile) {
    const Bytes resource = resources::BuildVersionResource(sampleDescription());
    const std::string path = dir.write("program", fixture::ElfWithResource(resource).bytes);

    int error = -1;
    // The size must be the section's exact length, without the padding that BuildElf puts after
    // the data.
    ASSERT_EQ(utils::FileVersionInfoSize(path, error), resource.size());

    Bytes exact(resource.size());
    ASSERT_TRUE(utils::FileVersionInfo(path, exact));
    EXPECT_EQ(exact, resource);

    // A larger buffer gets the section and nothing more; a smaller one its start.
    Bytes larger(resource.size() + 8, std::byte{0x5A});
    ASSERT_TRUE(utils::FileVersionInfo(path, larger));
    EXPECT_TRUE(std::equal(resource.begin(), resource.end(), larger.begin()));
    // Still the filler, so the copy stopped before the end of the larger buffer.
    EXPECT_EQ(larger.back(), std::byte{0x5A});
    Bytes smaller(10);
    // A short buffer is no error: the call succeeds and fills the 10 bytes it was given.
    ASSERT_TRUE(utils::FileVersionInfo(path, smaller));
    EXPECT_TRUE(std::equal(smaller.begin(), smaller.end(), resource.begin()));
}

// The file's bytes in memory read the same, whatever the buffer's size.
TEST(VersionInfoIn, ReadsTheSectionOfAnElfImage) {
    const Bytes resource = resources::BuildVersionResource(sampleDescription());
    const Bytes file = fixture::ElfWithResource(resource).bytes;
    // Starts at a value that is neither success nor an error code, so the 0 expected below proves
    // the call wrote it.
    int error = -1;
    ASSERT_EQ(utils::VersionInfoSizeIn(file, error), resource.size());
    EXPECT_EQ(error, 0);
    for (const std::size_t size : {resource.size(), resource.size() + 8, std::size_t{10}}) {
        Bytes read(size, std::byte{0x5A});
        ASSERT_TRUE(utils::VersionInfoIn(file, read));
        // How many bytes should have been copied: 10 for the small buffer, the whole resource for
        // the other two.
        const std::size_t common = std::min(size, resource.size());
        EXPECT_TRUE(std::equal(resource.begin(), resource.begin() + static_cast<long>(common),
                               read.begin()))
            << size;
        // Bytes past the copied part must keep the filler. Where the buffer is no longer than the
        // resource this range is empty and the check passes by itself.
        EXPECT_TRUE(std::all_of(read.begin() + static_cast<long>(common), read.end(),
                                [](std::byte b) { return b == std::byte{0x5A}; }))
            << size;
    }
    // An empty buffer is refused, unlike one that is merely too short.
    Bytes none;
    EXPECT_FALSE(utils::VersionInfoIn(file, none));
}

// The resource in this test program's own file is the one the description
// makes, byte for byte: the embedding neither adds nor drops anything.
TEST_F(VersionInfoFile, OwnExecutableCarriesTheProgramResource) {
    const Bytes resource = fixture::ProgramResource();
    int error = -1;
    // On Linux this path leads to the file of the running program, so the test reads what the
    // build put there and compares it with a resource made afresh from the description.
    ASSERT_EQ(utils::FileVersionInfoSize("/proc/self/exe", error), resource.size());
    Bytes read(resource.size());
    ASSERT_TRUE(utils::FileVersionInfo("/proc/self/exe", read));
    EXPECT_EQ(read, resource);
}

// One row of the failure table: how to make the file, and the errno value the size call must
// report for it.
struct NoInfo {
    const char* name;
    Bytes (*file)(); // nullptr: no file at all
    int error;
};

void PrintTo(const NoInfo& row, std::ostream* os) {
    *os << row.name;
}

class FileWithoutVersionInfo : public ::testing::TestWithParam<NoInfo> {};

TEST_P(FileWithoutVersionInfo, GivesSizeZeroAndTheReason) {
    fixture::TempDir dir;
    // The name "missing" is never written in this new folder, so opening it fails with ENOENT.
    const std::string path =
        GetParam().file ? dir.write("file", GetParam().file()) : dir.file("missing").string();
    // Every row expects a code other than 0, so a call that left error alone would fail the check.
    int error = 0;
    EXPECT_EQ(utils::FileVersionInfoSize(path, error), 0u);
    EXPECT_EQ(error, GetParam().error) << std::strerror(error);
    // Not empty, so that the refusal comes from the file and not from a buffer without room.
    Bytes buffer(64);
    EXPECT_FALSE(utils::FileVersionInfo(path, buffer));
    // The same bytes in memory give the same answer.
    if (GetParam().file) {
        const Bytes file = GetParam().file();
        int inMemory = 0;
        EXPECT_EQ(utils::VersionInfoSizeIn(file, inMemory), 0u);
        EXPECT_EQ(inMemory, GetParam().error);
        EXPECT_FALSE(utils::VersionInfoIn(file, buffer));
    }
}

// Header 2 is the version section, after the null section and ".text", and its type lies 4 bytes
// in. Name, offset and size stay valid, so the type alone can make the reader turn the section
// down.
Bytes withSectionType(std::uint32_t type) {
    fixture::ElfImage elf = fixture::ElfWithResource(fixture::ProgramResource());
    fixture::Put32(elf.bytes, elf.header(2) + 4, type);
    return elf.bytes;
}

// Apart from the missing file, every row expects ENODATA: a file that can be read but holds no
// usable version section is treated alike, whether it is no ELF file at all, is of another kind or
// has a section of the wrong size. The size row goes one byte over the limit, the smallest excess.
INSTANTIATE_TEST_SUITE_P(
    Table, FileWithoutVersionInfo,
    ::testing::Values(
        NoInfo{"Missing", nullptr, ENOENT}, NoInfo{"Empty", [] { return Bytes{}; }, ENODATA},
        NoInfo{"Text", [] { return ToBytes("#!/bin/sh\necho 1.0.0.4\n"); }, ENODATA},
        NoInfo{"ElfWithoutTheSection",
               [] {
                   return fixture::BuildElf({{".text", ToBytes("\xC3")}}).bytes;
               },
               ENODATA},
        NoInfo{"ElfWithoutSections",
               [] {
                   // Even without given sections BuildElf writes the null section and the name
                   // table. Setting the count at offset 60 to 0 makes the header deny them, though
                   // their bytes remain.
                   Bytes b = fixture::BuildElf({}).bytes;
                   fixture::Put16(b, 60, 0);
                   return b;
               },
               ENODATA},
        NoInfo{"SectionTakesNoFileSpace", [] { return withSectionType(fixture::kNoBits); },
               ENODATA},
        NoInfo{"EmptySection", [] { return fixture::ElfWithResource({}).bytes; }, ENODATA},
        NoInfo{"SectionTooLargeForAResource",
               [] { return fixture::ElfWithResource(Bytes(utils::kMaxVersionInfoSize + 1)).bytes; },
               ENODATA},
        NoInfo{"Elf32",
               [] {
                   Bytes b = fixture::ElfWithResource(fixture::ProgramResource()).bytes;
                   // Byte 4 of the file tells the class, 1 for 32-bit. The rest keeps its 64-bit
                   // layout, so the reader must decide by this mark.
                   b[4] = std::byte{1};
                   return b;
               },
               ENODATA},
        NoInfo{"BigEndian",
               [] {
                   Bytes b = fixture::ElfWithResource(fixture::ProgramResource()).bytes;
                   // Byte 5 tells the byte order, 2 for big-endian; the numbers themselves are
                   // still stored little-endian.
                   b[5] = std::byte{2};
                   return b;
               },
               ENODATA}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileVersionInfoSize, FolderHasNoVersionInfo) {
    fixture::TempDir dir;
    int error = 0;
    // An empty name joined to the folder's path still names the folder. It exists, so the answer
    // is ENODATA, as for a file without the section, and not ENOENT.
    EXPECT_EQ(utils::FileVersionInfoSize(dir.file("").string(), error), 0u);
    EXPECT_EQ(error, ENODATA);
}

} // namespace
