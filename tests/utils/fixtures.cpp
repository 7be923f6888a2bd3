/*
 * Builds the files the version tests read and runs the reader on them. BuildElf grows one byte
 * vector front to back, noting the offset of each part as it is added, and then goes back to fill
 * in the header fields that depend on those offsets. The Put functions overwrite bytes that
 * already exist and throw std::out_of_range past the end, so space has to be added first by
 * resize, pad or append. ReadFile and WriteFile throw when the file cannot be used, which ends the
 * running test.
 */
#include "fixtures.h"

#include "utils/version.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace fixture {

namespace {

// Adds zero bytes up to the next multiple of alignment: 65 bytes padded to 8 become 72, and 64
// stay 64. An alignment of 0 would divide by zero.
void pad(Bytes& bytes, std::size_t alignment) {
    while (bytes.size() % alignment != 0) {
        bytes.push_back(std::byte{0});
    }
}

// The two vectors must be different objects, as a vector's insert may not take a range of itself.
void append(Bytes& bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// Fills one section header at offset at. The 64 bytes must be there and zero already, since the
// fields not written here (flags, address, link, info and entry size) count as zero.
void putHeader(Bytes& bytes, std::size_t at, std::uint32_t name, std::uint32_t type,
               std::uint64_t offset, std::uint64_t size) {
    Put32(bytes, at, name);
    Put32(bytes, at + 4, type);
    Put64(bytes, at + 24, offset);
    Put64(bytes, at + 32, size);
    Put64(bytes, at + 48, 1); // alignment
}

} // namespace

void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    for (std::size_t i = 0; i < 2; ++i) {
        bytes.at(at + i) = static_cast<std::byte>(value >> (8 * i));
    }
}

// Stores the low byte first whatever the machine's own byte order: 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::byte>(value >> (8 * i));
    }
}

void Put64(Bytes& bytes, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) {
        bytes.at(at + i) = static_cast<std::byte>(value >> (8 * i));
    }
}

// The shift binds tighter than the or, so just the second byte moves up: 09 04 reads as 0x0409.
std::uint16_t Get16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes.at(at)) |
                                      std::to_integer<unsigned>(bytes.at(at + 1)) << 8);
}

Bytes ToBytes(std::string_view text) {
    Bytes bytes;
    std::transform(text.begin(), text.end(), std::back_inserter(bytes),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

// With the zero byte a match must end where the stored text ends, so "FileVersion" does not match
// inside "FileVersions". A miss marks the test as failed but does not stop it; the caller carries
// on with offset 0.
std::size_t Find(const Bytes& bytes, std::string_view text, bool withZero) {
    Bytes wanted = ToBytes(text);
    if (withZero) {
        wanted.push_back(std::byte{0});
    }
    const auto at = std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end());
    if (at == bytes.end()) {
        ADD_FAILURE() << '"' << text << "\" is not in the bytes";
        return 0;
    }
    return static_cast<std::size_t>(at - bytes.begin());
}

// Traced for a lone ".text" of one byte: its data lies at 64, the 17 bytes of names at 65 to 81,
// the section table at 88 after padding, and its three headers end the file at 280.
ElfImage BuildElf(const std::vector<ElfSection>& sections) {
    ElfImage image;
    Bytes& bytes = image.bytes;
    bytes.resize(kElfHeaderSize);
    // The literal is split after 7F because a hex escape takes in every hex digit that follows,
    // and the E of ELF is one. The last three bytes say 64-bit, little-endian and format version
    // 1.
    const Bytes ident = ToBytes("\x7F"
                                "ELF\x02\x01\x01");
    std::copy(ident.begin(), ident.end(), bytes.begin());
    Put16(bytes, 16, 2);  // executable
    Put16(bytes, 18, 62); // x86-64
    Put32(bytes, 20, 1);  // version
    Put16(bytes, 52, 64); // header size
    Put16(bytes, 58, kSectionHeaderSize);

    // Name offset 0 has to give an empty name, which is what the null section's zeroed header
    // refers to.
    Bytes names{std::byte{0}};
    std::vector<std::uint32_t> nameOffsets;
    for (const ElfSection& section : sections) {
        pad(bytes, 4);
        // Taken after the padding, so that it points at the data itself.
        image.dataOffsets.push_back(bytes.size());
        append(bytes, section.data);
        nameOffsets.push_back(static_cast<std::uint32_t>(names.size()));
        append(names, ToBytes(section.name));
        names.push_back(std::byte{0});
    }
    const auto namesName = static_cast<std::uint32_t>(names.size());
    append(names, ToBytes(".shstrtab"));
    names.push_back(std::byte{0});
    image.namesOffset = bytes.size();
    append(bytes, names);

    pad(bytes, 8);
    image.sectionTable = bytes.size();
    // Index 0 is the null section, so two given sections take 1 and 2, the name table takes 3, and
    // the count is 4.
    image.namesIndex = sections.size() + 1;
    const std::size_t count = sections.size() + 2;
    // The new bytes are zero, which already makes the first header a valid null section; the loop
    // below starts at index 1.
    bytes.resize(bytes.size() + count * kSectionHeaderSize);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        putHeader(bytes, image.header(i + 1), nameOffsets[i], sections[i].type,
                  image.dataOffsets[i], sections[i].data.size());
    }
    putHeader(bytes, image.header(image.namesIndex), namesName, 3 /* string table */,
              image.namesOffset, names.size());
    // These fields wait until now because the table's place and length are known once the data and
    // names are laid out.
    Put64(bytes, 40, image.sectionTable);
    Put16(bytes, 60, static_cast<std::uint16_t>(count));
    Put16(bytes, 62, static_cast<std::uint16_t>(image.namesIndex));
    return image;
}

ElfImage ElfWithResource(const Bytes& resource) {
    // The one-byte ".text" comes first, so the version section has index 2; tests that patch its
    // header count on that.
    return BuildElf({{".text", ToBytes("\xC3")}, {".velmorin.version", resource}});
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream text;
    // For an empty file this insertion sets the fail bit of text, which is not checked, and the
    // result is simply no bytes.
    text << in.rdbuf();
    return ToBytes(text.str());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the check writes out what is still buffered, so a full disk shows up here and
    // not silently in the destructor.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

resources::VersionDescription ProgramDescription() {
    const Bytes text = ReadFile(VELMORIN_VERSION_DESCRIPTION);
    return resources::ParseVersionDescription(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

Bytes ProgramResource() {
    return resources::BuildVersionResource(ProgramDescription());
}

TempDir::TempDir() {
    // A name nobody else has: create_directory says whether this call made
    // the folder, so a name already taken is passed over.
    std::random_device device;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Two 32-bit draws make one 64-bit number, so a clash is unlikely and 100 attempts are
        // ample.
        const std::uint64_t tag = std::uint64_t{device()} << 32 | device();
        const std::filesystem::path candidate = base / ("velmorin-utils-" + std::to_string(tag));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(std::string_view name, const Bytes& bytes) const {
    WriteFile(file(name), bytes);
    return file(name).string();
}

std::string VersionOf(const std::string& path) {
    std::string text = kPassedIn;
    utils::VersionStringOf(path, text);
    return text;
}

} // namespace fixture
