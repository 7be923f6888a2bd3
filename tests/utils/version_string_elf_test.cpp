// VersionString on Linux executables, whose version resource lives in an ELF
// section: files without it, damaged or cut short.

#include <algorithm>
#include <cerrno>
#include <limits>
#include <ostream>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "fixtures.h"
#include "utils/elf_version_info.h"
#include "utils/version.h"

namespace {

using fixture::Bytes;
using fixture::kPassedIn;
using fixture::kVersion;
using fixture::OwnExecutableCopy;
using fixture::ToBytes;

// Feeds VersionString ELF files that were built or altered byte by byte and checks the text that
// comes back. Rows and loops make the bytes, a temporary directory turns them into a file, and
// fixture::VersionOf reads it. The expected text tells how far the reading got: an error code when
// the file or its version section can't be found, the passed-in text when the section is there but
// the lookup in it fails, otherwise the stored string. Where damage can land anywhere,
// isDocumentedOutcome accepts each permitted text instead of one exact answer.
std::string errorCode(int error) {
    return "error code " + std::to_string(error);
}

// The texts VersionString may give for any file: an error text, the text
// passed in, or a zero-terminated text that is in the file.
::testing::AssertionResult isDocumentedOutcome(const std::string& text,
                                               std::span<const std::byte> file) {
    // The whole text has to match and the first digit can't be 0, so "error code 0" is refused.
    // The regex is static because the loops below call this very often.
    static const std::regex errorText("error code [1-9][0-9]*");
    if (text == kPassedIn || text == "getmem failed" || std::regex_match(text, errorText)) {
        return ::testing::AssertionSuccess();
    }
    // Searching with the zero byte refuses a value that was cut short: with "1.2.3" and its zero
    // byte in the file, "1.2.3" passes and "1.2" doesn't. An empty text passes as soon as the file
    // holds a zero byte.
    Bytes terminated = ToBytes(text);
    terminated.push_back(std::byte{0});
    if (std::search(file.begin(), file.end(), terminated.begin(), terminated.end()) != file.end()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << '"' << text << "\" is no text VersionString may give";
}

// The copy with its section renamed is a real executable without the resource.
TEST_F(OwnExecutableCopy, WithoutTheResourceGivesTheErrorCode) {
    const std::string name(utils::kVersionSectionName);
    std::string other = name;
    // Changing one character keeps the length, so no offset in the executable moves.
    other.back() = 'X';
    // With the zero byte in the pattern, a longer name that merely starts the same way is left
    // alone.
    const Bytes from = ToBytes(name + '\0');
    const Bytes to = ToBytes(other + '\0');
    int renamed = 0;
    // Each search resumes behind the bytes just written. Copies of the name elsewhere in the
    // executable are changed too, which does no harm because the copy is read and not run.
    for (auto at = self.begin();
         (at = std::search(at, self.end(), from.begin(), from.end())) != self.end(); ++renamed) {
        at = std::copy(to.begin(), to.end(), at);
    }
    ASSERT_GT(renamed, 0);
    // ENODATA stands for a readable file without the resource; a file that doesn't exist gives
    // ENOENT.
    EXPECT_EQ(fixture::VersionOf(dir.write("plain", self)), errorCode(ENODATA));
}

// Cut short anywhere in its last pages (where the section headers and the
// section names lie) and then further every few pages.
TEST_F(OwnExecutableCopy, TruncatedGivesADocumentedText) {
    const std::string path = dir.write("cut", self);
    std::size_t length = self.size();
    while (length > 0) {
        // The first 16384 cuts take one byte each, later ones 40960, and min keeps the last step
        // from going below zero. The subtraction comes before the cut, so the first length tried
        // is size - 1 and the last is 0. Lengths only fall, so one file on disk can be shortened
        // again and again.
        length -= self.size() - length < 16384 ? 1 : std::min<std::size_t>(length, 40960);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(length)), 0);
        // Only the part still on disk counts: a text found beyond the cut must not pass.
        EXPECT_TRUE(isDocumentedOutcome(fixture::VersionOf(path), std::span(self).first(length)))
            << "length " << length;
    }
}

// Lambdas without captures convert to the function pointer, so a row's bytes are built when its
// test runs.
struct Case {
    const char* name;
    Bytes (*file)(); // nullptr: no file at all
    std::string expected;
};

// Test output names the row rather than dumping its bytes.
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

class VersionStringOfFile : public ::testing::TestWithParam<Case> {};

TEST_P(VersionStringOfFile, GivesTheDocumentedText) {
    fixture::TempDir dir;
    const std::string path =
        GetParam().file ? dir.write("file", GetParam().file()) : dir.file("missing").string();
    EXPECT_EQ(fixture::VersionOf(path), GetParam().expected);
}

// The program's resource with one change to its description.
template <typename Change> Bytes elfWith(Change change) {
    // The change is made before the layout, so the lengths inside the resource still agree with
    // its content; patched instead damages finished bytes.
    resources::VersionDescription d = fixture::ProgramDescription();
    change(d);
    return fixture::ElfWithResource(resources::BuildVersionResource(d)).bytes;
}

void dropString(resources::VersionDescription& d, const std::string& name) {
    std::erase_if(d.strings, [&](const auto& entry) { return entry.first == name; });
}

// The program's file, changed by patch (the resource is section 2).
template <typename Patch> Bytes patched(Patch patch) {
    fixture::ElfImage elf = fixture::ElfWithResource(fixture::ProgramResource());
    patch(elf);
    return elf.bytes;
}

// Section header fields.
constexpr std::size_t kName = 0;
// Offset and size are 8-byte fields of a 64-bit section header and need Put64; the name at 0 has 4
// bytes and needs Put32.
constexpr std::size_t kOffset = 24;
constexpr std::size_t kSize = 32;
// Added to an offset, this wraps around: 100 + kHuge is 99. A bounds check that adds first and
// compares afterwards would accept such a section.
constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

// Offsets 40, 58, 60 and 62 are the ELF header's section table offset, header size, section count
// and name table index. With a table offset of kHuge - 64 and, say, four headers of 64 bytes, the
// computed end wraps to 191. Index 0xFFFF is ELF's escape for an index kept elsewhere, and the row
// expects it to count as no resource.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionStringOfFile,
    ::testing::Values(
        Case{"ProgramResource",
             [] { return fixture::ElfWithResource(fixture::ProgramResource()).bytes; }, kVersion},
        // Files without version information.
        Case{"Missing", nullptr, errorCode(ENOENT)},
        Case{"Empty", [] { return Bytes{}; }, errorCode(ENODATA)},
        Case{"NotElf", [] { return ToBytes("MZ\x90 not an ELF file"); }, errorCode(ENODATA)},
        Case{"ElfWithoutTheSection",
             [] {
                 return fixture::BuildElf({{".text", ToBytes("\xC3")}}).bytes;
             },
             errorCode(ENODATA)},
        // A resource without the file version: the lookup finds nothing.
        Case{"NoFileVersionString",
             [] { return elfWith([](auto& d) { dropString(d, "FileVersion"); }); }, kPassedIn},
        Case{"OtherStringTable", [] { return elfWith([](auto& d) { d.tableKey = "040704B0"; }); },
             kPassedIn},
        Case{"EmptyFileVersion",
             [] {
                 return elfWith([](auto& d) {
                     // Without the removal the description would hold FileVersion twice. The empty
                     // value is still a value that is found, so the text becomes empty and doesn't
                     // stay as passed in.
                     dropString(d, "FileVersion");
                     d.strings.emplace_back("FileVersion", "");
                 });
             },
             ""},
        // Headers that point elsewhere than the file.
        Case{"SectionTablePastTheEnd",
             [] { return patched([](auto& e) { fixture::Put64(e.bytes, 40, e.bytes.size()); }); },
             errorCode(ENODATA)},
        Case{"SectionTableOffsetWraps",
             [] { return patched([](auto& e) { fixture::Put64(e.bytes, 40, kHuge - 64); }); },
             errorCode(ENODATA)},
        Case{"SectionCountTooLarge",
             [] { return patched([](auto& e) { fixture::Put16(e.bytes, 60, 0xFEFF); }); },
             errorCode(ENODATA)},
        Case{"SectionHeaderSizeOdd",
             [] { return patched([](auto& e) { fixture::Put16(e.bytes, 58, 40); }); },
             errorCode(ENODATA)},
        Case{"NameTableIndexOutOfRange",
             [] { return patched([](auto& e) { fixture::Put16(e.bytes, 62, 9); }); },
             errorCode(ENODATA)},
        Case{"NameTableIndexExtended",
             [] { return patched([](auto& e) { fixture::Put16(e.bytes, 62, 0xFFFF); }); },
             errorCode(ENODATA)},
        Case{"NameTablePastTheEnd",
             [] {
                 return patched([](auto& e) {
                     // The table's end wraps to its size minus 1, which looks like a place inside
                     // the file.
                     fixture::Put64(e.bytes, e.header(e.namesIndex) + kOffset, kHuge);
                 });
             },
             errorCode(ENODATA)},
        Case{"NameTableHuge",
             [] {
                 return patched([](auto& e) {
                     fixture::Put64(e.bytes, e.header(e.namesIndex) + kSize, kHuge);
                 });
             },
             errorCode(ENODATA)},
        Case{"SectionNamePastNameTable",
             [] {
                 return patched(
                     [](auto& e) { fixture::Put32(e.bytes, e.header(2) + kName, 0xFFFFFFF0); });
             },
             errorCode(ENODATA)},
        Case{"SectionNameCutByNameTable",
             [] {
                 return patched([](auto& e) {
                     // The name table ends in the middle of ".velmorin.version".
                     const std::uint32_t name =
                         static_cast<std::uint32_t>(fixture::Get16(e.bytes, e.header(2) + kName));
                     // Five bytes leave ".velm" without a zero byte, so the comparison has to stop
                     // at the table's end and find no match. Get16 reads only the low half of the
                     // name offset, enough for a table this small.
                     fixture::Put64(e.bytes, e.header(e.namesIndex) + kSize, name + 5);
                 });
             },
             errorCode(ENODATA)},
        Case{"SectionPastTheEnd",
             [] {
                 return patched([](auto& e) {
                     // Eight bytes are left from here to the end of the file, fewer than the
                     // resource needs.
                     fixture::Put64(e.bytes, e.header(2) + kOffset, e.bytes.size() - 8);
                 });
             },
             errorCode(ENODATA)},
        Case{"SectionSizeHuge",
             [] {
                 return patched(
                     [](auto& e) { fixture::Put64(e.bytes, e.header(2) + kSize, kHuge); });
             },
             errorCode(ENODATA)},
        Case{"SectionEndWraps",
             [] {
                 return patched([](auto& e) {
                     fixture::Put64(e.bytes, e.header(2) + kOffset, 16);
                     // 16 + (kHuge - 8) wraps to 7, an end that lies inside the file but before
                     // the section's start.
                     fixture::Put64(e.bytes, e.header(2) + kSize, kHuge - 8);
                 });
             },
             errorCode(ENODATA)},
        Case{"SectionSizeZero",
             [] {
                 // An empty section counts as no resource, hence the error code and not the
                 // passed-in text.
                 return patched([](auto& e) { fixture::Put64(e.bytes, e.header(2) + kSize, 0); });
             },
             errorCode(ENODATA)},
        // A section that holds only part of the resource, or more than it.
        Case{"SectionShorterThanResource",
             [] {
                 return patched([](auto& e) {
                     // The section itself is valid, but the root block claims more bytes than it
                     // holds, so the lookup fails and the text stays.
                     fixture::Put64(e.bytes, e.header(2) + kSize,
                                    fixture::ProgramResource().size() / 2);
                 });
             },
             kPassedIn},
        Case{"SectionLongerThanResource",
             [] {
                 return patched([](auto& e) {
                     // The 16 extra bytes belong to what follows in the file; the section headers
                     // at the end keep them within it.
                     fixture::Put64(e.bytes, e.header(2) + kSize,
                                    fixture::ProgramResource().size() + 16);
                 });
             },
             kVersion},
        // A damaged resource.
        Case{"RootLengthZero",
             [] { return patched([](auto& e) { fixture::Put16(e.bytes, e.dataOffsets[1], 0); }); },
             kPassedIn},
        Case{"RootLengthBeyondSection",
             [] {
                 return patched([](auto& e) { fixture::Put16(e.bytes, e.dataOffsets[1], 0xFFFF); });
             },
             kPassedIn},
        Case{"FileVersionLengthHuge",
             [] {
                 return patched([](auto& e) {
                     // The key follows a 6-byte block header: block length at -6, value length at
                     // -4, type at -2.
                     fixture::Put16(e.bytes, fixture::Find(e.bytes, "FileVersion") - 6, 0xFFFF);
                 });
             },
             kPassedIn},
        Case{"FileVersionValueLengthHuge",
             [] {
                 return patched([](auto& e) {
                     fixture::Put16(e.bytes, fixture::Find(e.bytes, "FileVersion") - 4, 0xFFFF);
                 });
             },
             kPassedIn},
        Case{"FileVersionWithoutZeroByte",
             [] {
                 return patched([](auto& e) {
                     // This overwrites the zero byte behind the version. A value without its end
                     // must be refused, not read on into the next block.
                     e.bytes[fixture::Find(e.bytes, kVersion) + kVersion.size()] = std::byte{'9'};
                 });
             },
             kPassedIn}),
    [](const auto& info) { return std::string(info.param.name); });

// Cut short at every length: the section headers come last in the file, so
// each cut leaves a file whose headers point past its end.
TEST(VersionStringOf, TruncatedFileGivesTheErrorCode) {
    fixture::TempDir dir;
    const Bytes file = fixture::ElfWithResource(fixture::ProgramResource()).bytes;
    // Stops before the full size, as the whole file would give the version.
    for (std::size_t length = 0; length < file.size(); ++length) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(fixture::VersionOf(dir.write("cut", cut)), errorCode(ENODATA))
            << "length " << length;
    }
}

// Every byte of the file, headers and resource alike, overwritten in turn.
TEST(VersionStringOf, CorruptedFileGivesADocumentedText) {
    fixture::TempDir dir;
    const Bytes original = fixture::ElfWithResource(fixture::ProgramResource()).bytes;
    for (std::size_t at = 0; at < original.size(); ++at) {
        // Zero and 0xFF try the extremes, the two XORs a lowest and a highest bit flip: 0x31
        // becomes 0x00, 0xFF, 0x30 and 0xB1.
        for (const std::byte replacement :
             {std::byte{0x00}, std::byte{0xFF}, original[at] ^ std::byte{0x01},
              original[at] ^ std::byte{0x80}}) {
            Bytes file = original;
            file[at] = replacement;
            // The text is compared with the damaged bytes, since a hit inside the version string
            // rightly changes the answer.
            EXPECT_TRUE(isDocumentedOutcome(fixture::VersionOf(dir.write("corrupt", file)), file))
                << "byte " << at << " set to " << std::to_integer<int>(replacement);
        }
    }
}

} // namespace
