// The version reader on any file: whatever bytes the executable holds, the
// size, the read and the lookup end in one of their documented outcomes, and
// VersionString ends in one of its texts. The first input byte chooses
// whether the rest is the whole file or the contents of the version section
// of an otherwise well-formed ELF file, so that the block-tree lookup is
// reached as often as the ELF reading.
//
// Every input is read from memory, by the same ELF and block-tree code that
// reads files; one input in eight is also written to a file and read from
// there, and must give the same size, reason, bytes and text.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "check.h"
#include "utils/elf_version_info.h"
#include "utils/version.h"

namespace {

using Bytes = std::vector<std::byte>;

void put(Bytes& bytes, std::size_t at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
    }
}

// A 64-bit little-endian ELF file with three sections: the null section, the
// version section holding `contents`, and the section name table.
Bytes elfAround(std::span<const std::byte> contents) {
    const std::string names = std::string("\0", 1) + std::string(utils::kVersionSectionName) +
                              std::string("\0.shstrtab\0", 11);
    Bytes file(64);
    const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    for (std::size_t i = 0; i < sizeof ident; ++i) {
        file[i] = std::byte{ident[i]};
    }
    const std::size_t dataAt = file.size();
    file.insert(file.end(), contents.begin(), contents.end());
    const std::size_t namesAt = file.size();
    for (const char c : names) {
        file.push_back(static_cast<std::byte>(c));
    }
    while (file.size() % 8 != 0) {
        file.push_back(std::byte{0});
    }
    const std::size_t table = file.size();
    file.resize(table + 3 * 64);
    put(file, 40, table, 8); // section header table
    put(file, 58, 64, 2);    // entry size
    put(file, 60, 3, 2);     // entries
    put(file, 62, 2, 2);     // index of the name table
    const auto section = [&](std::size_t index, std::uint32_t name, std::uint64_t at,
                             std::uint64_t length) {
        const std::size_t h = table + index * 64;
        put(file, h, name, 4);
        put(file, h + 4, 1, 4); // bits in the file
        put(file, h + 24, at, 8);
        put(file, h + 32, length, 8);
    };
    section(1, 1, dataAt, contents.size());
    section(2, static_cast<std::uint32_t>(1 + utils::kVersionSectionName.size() + 1), namesAt,
            names.size());
    return file;
}

// One file for the whole run, rewritten for every input. It lives in memory
// (memfd_create) and is reached by path through /proc/self/fd, so the reader
// opens, examines and reads it exactly as it does a file on disk, without the
// cost of a file system's truncation and writes for every input.
struct Scratch {
    int fd = -1;
    std::string path;
};

const Scratch& scratchFile() {
    static const Scratch scratch = [] {
        Scratch made;
        made.fd = ::memfd_create("velmorin-fuzz-version", MFD_CLOEXEC);
        if (made.fd < 0) {
            fuzzcheck::fail("a scratch file can be made", std::to_string(errno));
        }
        made.path = "/proc/self/fd/" + std::to_string(made.fd);
        return made;
    }();
    return scratch;
}

void writeFile(const Scratch& file, std::span<const std::byte> bytes) {
    std::size_t done = 0;
    if (::ftruncate(file.fd, 0) == 0) {
        while (done < bytes.size()) {
            const ssize_t wrote = ::pwrite(file.fd, bytes.data() + done, bytes.size() - done,
                                           static_cast<off_t>(done));
            if (wrote <= 0) {
                break;
            }
            done += static_cast<std::size_t>(wrote);
        }
    }
    fuzzcheck::check(done == bytes.size(), "the scratch file takes the input", file.path);
}

// The file of the input under way, for the version steps read from memory.
std::span<const std::byte> currentFile;

std::size_t sizeInMemory(const std::string& /*path*/, int& error) {
    return utils::VersionInfoSizeIn(currentFile, error);
}

bool readInMemory(const std::string& /*path*/, std::span<std::byte> buffer) {
    return utils::VersionInfoIn(currentFile, buffer);
}

constexpr utils::VersionInfoSource kInMemory{sizeInMemory, readInMemory};

// The same steps through a real file holding the bytes give the same results.
void checkThroughFile(std::span<const std::byte> file, std::size_t n, int error,
                      const std::vector<std::byte>& info, const std::string& text) {
    const Scratch& scratch = scratchFile();
    writeFile(scratch, file);
    int fileError = 0;
    const std::size_t fileN = utils::FileVersionInfoSize(scratch.path, fileError);
    fuzzcheck::check(fileN == n && fileError == error,
                     "a file gives the size and reason its bytes give",
                     std::to_string(fileN) + " " + std::to_string(fileError));
    if (n != 0) {
        std::vector<std::byte> fileInfo(n);
        fuzzcheck::check(utils::FileVersionInfo(scratch.path, fileInfo) && fileInfo == info,
                         "a file gives the information its bytes give", text);
    }
    std::string fileText = "as passed in";
    utils::VersionStringOf(scratch.path, fileText);
    fuzzcheck::check(fileText == text, "a file gives the version text its bytes give", fileText);
}

bool inside(std::span<const std::byte> part, std::span<const std::byte> whole) {
    return part.empty() || (part.data() >= whole.data() &&
                            part.data() + part.size() <= whole.data() + whole.size());
}

// Looks up path and checks what every lookup promises: a found value lies
// inside the information, and the path's spelling does not matter (doubled
// separators count as one, keys compare without regard to case).
bool lookUp(std::span<const std::byte> info, std::string_view path,
            std::span<const std::byte>& value) {
    const bool found = utils::QueryVersionValue(info, path, value);
    fuzzcheck::check(!found || inside(value, info), "a found value lies inside the information",
                     path);
    std::string doubled;
    std::string lower;
    for (const char c : path) {
        doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const std::string& spelling : {doubled, lower}) {
        std::span<const std::byte> again;
        const bool foundAgain = utils::QueryVersionValue(info, spelling, again);
        fuzzcheck::check(foundAgain == found && (!found || (again.data() == value.data() &&
                                                            again.size() == value.size())),
                         "another spelling of the path finds the same value", spelling);
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool wrapped = data[0] % 2 == 1;
    // One input in eight, by a hash of all its bytes: the first byte alone
    // seldom changes.
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    const bool throughFile = hash % 8 == 0;
    const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data + 1), size - 1);
    const Bytes file = wrapped ? elfAround(input) : Bytes(input.begin(), input.end());
    currentFile = file;

    // The lookup on the raw bytes too, whatever they are.
    for (const char* subBlock : {"\\", "", "\\StringFileInfo\\040904E4\\FileVersion",
                                 "\\VarFileInfo\\Translation", "\\StringFileInfo"}) {
        std::span<const std::byte> value;
        lookUp(input, subBlock, value);
    }

    int error = 0;
    const std::size_t n = utils::VersionInfoSizeIn(file, error);
    if (n == 0) {
        // The bytes are there, as a regular file's would be: they merely hold
        // no version information.
        fuzzcheck::check(error == ENODATA, "a file without version information says ENODATA",
                         std::to_string(error));
    } else {
        fuzzcheck::check(n <= utils::kMaxVersionInfoSize, "the size fits the resource's limit",
                         std::to_string(n));
    }
    if (wrapped) {
        const bool fits = !input.empty() && input.size() <= utils::kMaxVersionInfoSize;
        fuzzcheck::check(n == (fits ? input.size() : 0), "the size is the section's size",
                         std::to_string(n));
    }

    std::string text = "as passed in";
    utils::VersionStringUsing(kInMemory, {}, text);
    std::vector<std::byte> info(n);
    if (n != 0) {
        fuzzcheck::check(utils::VersionInfoIn(file, info), "the information can be read", text);
    }
    if (throughFile) {
        checkThroughFile(file, n, error, info, text);
    }
    if (n == 0) {
        fuzzcheck::check(text == "error code " + std::to_string(ENODATA),
                         "no version information gives the error code", text);
        return 0;
    }
    if (wrapped) {
        fuzzcheck::check(std::equal(info.begin(), info.end(), input.begin()),
                         "the information read is the section's contents", text);
    }
    std::span<const std::byte> value;
    if (lookUp(info, "\\StringFileInfo\\040904E4\\FileVersion", value)) {
        const auto end = std::find(value.begin(), value.end(), std::byte{0});
        const std::string expected(reinterpret_cast<const char*>(value.data()),
                                   static_cast<std::size_t>(end - value.begin()));
        fuzzcheck::check(text == expected, "the version text is the value up to its zero byte",
                         text);
    } else {
        fuzzcheck::check(text == "as passed in", "a lookup that finds nothing keeps the text",
                         text);
    }
    return 0;
}
