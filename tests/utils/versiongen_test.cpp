// The version resource generator: its description language and the bytes it
// lays out.

#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "resources/versiongen.h"

namespace {

using fixture::Bytes;
using resources::DescriptionError;
using resources::ParseVersionDescription;

// Checks both halves of the generator: ParseVersionDescription, which turns description text into
// a VersionDescription, and BuildVersionResource, which lays that out as bytes. The program's own
// description and a sample with each statement show what the parser accepts, and a table of faulty
// texts shows what it must refuse with DescriptionError. The layout test reads fields back at
// fixed offsets, so a change to the order, padding or size of a block shows up there. The helpers
// turn versions, strings and 32-bit fields into values that can be compared.
std::string versionText(const resources::FourPartVersion& v) {
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
           std::to_string(v[3]);
}

std::string stringOf(const resources::VersionDescription& d, const std::string& name) {
    for (const auto& [key, value] : d.strings) {
        if (key == name) {
            return value;
        }
    }
    // A missing name is reported here, because the empty text returned next would otherwise pass
    // for an empty value such as ProductName's.
    ADD_FAILURE() << "no string " << name;
    return {};
}

std::uint32_t get32(const Bytes& bytes, std::size_t at) {
    // The low half comes first: 0x04BD at 24 and 0xFEEF at 26 give 0xFEEF04BD.
    return std::uint32_t{fixture::Get16(bytes, at)} | std::uint32_t{fixture::Get16(bytes, at + 2)}
                                                          << 16;
}

// The resource the program carries, as configured from the project's version.
TEST(ProgramDescription, HoldsTheProgramsVersionResource) {
    const auto d = fixture::ProgramDescription();
    EXPECT_EQ(versionText(d.fileVersion), VELMORIN_PROJECT_VERSION);
    EXPECT_EQ(versionText(d.productVersion), VELMORIN_PROJECT_VERSION);
    EXPECT_EQ(d.language, 0x0409);
    EXPECT_EQ(d.codePage, 0x04E4);
    // The key is the language and code page above as hex digits, 0409 and 04E4. It is a statement
    // of its own in the description, so all three have to be changed together.
    EXPECT_EQ(d.tableKey, "040904E4");
    EXPECT_EQ(stringOf(d, "FileVersion"), VELMORIN_PROJECT_VERSION);
    EXPECT_EQ(stringOf(d, "FileDescription"), "Velmorin");
    // This text is a literal and doesn't follow the project version, unlike the numeric product
    // version checked above.
    EXPECT_EQ(stringOf(d, "ProductVersion"), "1.0.0.1");
    EXPECT_EQ(stringOf(d, "ProductName"), "");
}

TEST(VersionDescription, ReadsEveryStatement) {
    // The sample mixes line ends, leading and trailing blanks, a tab, decimal and hex numbers, and
    // a last line without a newline. 65535 is the largest version part. Only the first equals sign
    // divides name from value, so A keeps "x = y".
    const auto d = ParseVersionDescription("# a comment\n"
                                           "\n"
                                           "file-version 1.2.3.65535\r\n"
                                           "  product-version\t0.0.0.0  \n"
                                           "translation 1031 0x04b0\n"
                                           "string-table 040704B0\n"
                                           "string A = x = y \n"
                                           "string Empty =\n"
                                           "string B=  two words");
    EXPECT_EQ(d.fileVersion, (resources::FourPartVersion{1, 2, 3, 65535}));
    EXPECT_EQ(d.productVersion, (resources::FourPartVersion{0, 0, 0, 0}));
    EXPECT_EQ(d.language, 1031);
    EXPECT_EQ(d.codePage, 0x04B0);
    EXPECT_EQ(d.tableKey, "040704B0");
    // The comparison includes the order, which has to be that of the description and not
    // alphabetical.
    const decltype(d.strings) strings{{"A", "x = y"}, {"Empty", ""}, {"B", "two words"}};
    EXPECT_EQ(d.strings, strings);
}

struct BadDescription {
    const char* name;
    // The row only borrows the text. The strings behind the c_str() pointers are therefore
    // constants of this file, defined above the table so that they are initialised first.
    const char* text;
};

// Test output names the row rather than dumping its bytes.
void PrintTo(const BadDescription& row, std::ostream* os) {
    *os << row.name;
}

class VersionDescriptionErrors : public ::testing::TestWithParam<BadDescription> {};

TEST_P(VersionDescriptionErrors, AreReported) {
    // Any other exception type, such as one from a number conversion, fails the test too.
    EXPECT_THROW(ParseVersionDescription(GetParam().text), DescriptionError);
}

// Supplies the versions and the translation, so that the fault lies in the lines a row adds.
constexpr const char* kHead = "file-version 1.0.0.4\nproduct-version 1.0.0.4\n"
                              "translation 0x0409 0x04E4\n";

std::string withHead(const char* rest) {
    return std::string(kHead) + rest;
}

// Here the fault is what's absent: the head alone names no string table.
const std::string kNoTable = withHead("");
const std::string kTwoTables = withHead("string-table A\nstring-table B\n");
// "strings" must not pass for "string"; an unknown statement is an error and isn't skipped.
const std::string kUnknown = withHead("string-table A\nstrings X = 1\n");
const std::string kNoEquals = withHead("string-table A\nstring X 1\n");
// An empty name is refused, while an empty value is allowed, as "string Empty =" shows above.
const std::string kNoName = withHead("string-table A\nstring = 1\n");
const std::string kTwoWordName = withHead("string-table A\nstring X Y = 1\n");
const std::string kSameName = withHead("string-table A\nstring X = 1\nstring X = 2\n");
const std::string kTableWithoutKey = withHead("string-table\n");

// 65536 is the first value too large for a 16-bit version part, and 0x10000 the first too large
// for a translation number.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionDescriptionErrors,
    ::testing::Values(BadDescription{"Empty", ""},
                      BadDescription{"NoStringTable", kNoTable.c_str()},
                      BadDescription{"SecondStringTable", kTwoTables.c_str()},
                      BadDescription{"TableWithoutKey", kTableWithoutKey.c_str()},
                      BadDescription{"UnknownStatement", kUnknown.c_str()},
                      BadDescription{"StringWithoutEquals", kNoEquals.c_str()},
                      BadDescription{"StringWithoutName", kNoName.c_str()},
                      BadDescription{"StringNameOfTwoWords", kTwoWordName.c_str()},
                      BadDescription{"SameStringTwice", kSameName.c_str()},
                      BadDescription{"ThreePartVersion", "file-version 1.0.4\n"},
                      BadDescription{"FivePartVersion", "file-version 1.0.0.4.5\n"},
                      BadDescription{"VersionPartTooLarge", "file-version 1.0.0.65536\n"},
                      BadDescription{"NegativeVersionPart", "file-version 1.0.-1.4\n"},
                      BadDescription{"HexVersionPart", "file-version 0x1.0.0.4\n"},
                      BadDescription{"EmptyVersionPart", "file-version 1..0.4\n"},
                      BadDescription{"VersionWithTrailingWord", "file-version 1.0.0.4 beta\n"},
                      BadDescription{"SecondFileVersion",
                                     "file-version 1.0.0.4\nfile-version 1.0.0.4\n"},
                      BadDescription{"TranslationMissingCodePage", "translation 0x0409\n"},
                      BadDescription{"TranslationTooLarge", "translation 0x10000 0x04E4\n"},
                      BadDescription{"TranslationNotANumber", "translation en 0x04E4\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Offsets in the resource of a description with no strings beyond the one
// below: the root's header, key and padding take 24 bytes, then the fixed
// file information.
TEST(VersionResource, LaysOutTheRootAndTheFixedFileInformation) {
    resources::VersionDescription d;
    d.fileVersion = {1, 2, 3, 4};
    d.productVersion = {5, 6, 7, 8};
    d.language = 0x0409;
    d.codePage = 0x04E4;
    d.tableKey = "040904E4";
    d.strings = {{"FileVersion", "1.2.3.4"}};
    const Bytes bytes = resources::BuildVersionResource(d);

    // Stops the test here if the bytes are too few for the fixed offsets read below.
    ASSERT_GE(bytes.size(), 24u + 52u);
    EXPECT_EQ(fixture::Get16(bytes, 0), bytes.size()) << "root length";
    EXPECT_EQ(fixture::Get16(bytes, 2), 52) << "root value length";
    EXPECT_EQ(fixture::Get16(bytes, 4), 0) << "root type: binary";
    EXPECT_EQ(fixture::Find(bytes, "VS_VERSION_INFO"), 6u);
    EXPECT_EQ(get32(bytes, 24), 0xFEEF04BDu) << "signature";
    // Each 32-bit field packs two version parts, the earlier one in the upper half: 1 and 2 give
    // 0x00010002.
    EXPECT_EQ(get32(bytes, 32), 0x00010002u) << "file version, high word";
    EXPECT_EQ(get32(bytes, 36), 0x00030004u) << "file version, low word";
    EXPECT_EQ(get32(bytes, 40), 0x00050006u) << "product version, high word";
    EXPECT_EQ(get32(bytes, 44), 0x00070008u) << "product version, low word";
    EXPECT_EQ(get32(bytes, 60), 1u) << "file type: application";

    // The string block: header, key, padding to 4, text with its zero byte.
    const std::size_t block = fixture::Find(bytes, "FileVersion") - 6;
    EXPECT_EQ(block % 4, 0u);
    EXPECT_EQ(fixture::Get16(bytes, block), 6 + 12 + 2 + 8) << "string block length";
    EXPECT_EQ(fixture::Get16(bytes, block + 2), 8) << "value length with the zero byte";
    EXPECT_EQ(fixture::Get16(bytes, block + 4), 1) << "type: text";
    EXPECT_EQ(fixture::Find(bytes, "1.2.3.4"), block + 20);

    // The translation entry: language, then code page.
    const std::size_t translation = fixture::Find(bytes, "Translation") - 6;
    EXPECT_EQ(fixture::Get16(bytes, translation + 2), 4);
    // "Translation" is as long as "FileVersion", so its value also starts 20 bytes into the block.
    EXPECT_EQ(fixture::Get16(bytes, translation + 20), 0x0409);
    EXPECT_EQ(fixture::Get16(bytes, translation + 22), 0x04E4);
    // A block written after this one, or padding at the end, would break this check.
    EXPECT_EQ(translation + 24, bytes.size()) << "the translation entry comes last";
}

TEST(VersionResource, RefusesWhatItCannotHold) {
    resources::VersionDescription d = fixture::ProgramDescription();
    // The value alone is as long as the limit, so its block header already takes the resource over
    // it.
    d.strings.emplace_back("Comments2", std::string(resources::kMaxVersionResourceSize, 'x'));
    EXPECT_THROW(resources::BuildVersionResource(d), DescriptionError) << "too large";

    // Starts afresh, as the oversized string would otherwise cause the second exception as well.
    d = fixture::ProgramDescription();
    // The explicit length keeps the inner zero byte; built from the literal alone, the string
    // would be just "a".
    d.strings.emplace_back("Zero", std::string("a\0b", 3));
    EXPECT_THROW(resources::BuildVersionResource(d), DescriptionError) << "zero byte in a value";
}

} // namespace
