#include "utils/elf_version_info.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace utils {

namespace {

// ELF file header and section header, 64-bit: the fields read here.
constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kElfClassAt = 4;   // 2: 64-bit
constexpr std::size_t kElfDataAt = 5;    // 1: little-endian
constexpr std::size_t kElfVersionAt = 6; // 1: current
constexpr std::size_t kShoffAt = 40;
constexpr std::size_t kShentsizeAt = 58;
constexpr std::size_t kShnumAt = 60;
constexpr std::size_t kShstrndxAt = 62;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::size_t kShNameAt = 0;
constexpr std::size_t kShTypeAt = 4;
constexpr std::size_t kShOffsetAt = 24;
constexpr std::size_t kShSizeAt = 32;
constexpr std::uint32_t kSectionNoBits = 8; // occupies no bytes of the file
// Section indexes from here up are special values, among them the escape to
// extended section numbering, which the linker only uses beyond 65279
// sections; such a file is taken to have no version information.
constexpr std::uint16_t kSectionIndexReserved = 0xFF00;

template <typename T> T littleEndian(std::span<const std::byte> bytes, std::size_t at) {
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
        value = static_cast<T>(value << 8 | std::to_integer<T>(bytes[at + i]));
    }
    return value;
}

// True when the range [offset, offset + size) lies inside a file of fileSize
// bytes; written so that no sum can wrap around.
bool inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

// An open file, closed on every path out.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY))
        , error_(fd_ < 0 ? errno : 0) {}
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }

private:
    int fd_;
    int error_;
};

// Fills bytes from the file at offset; 0 or an errno value. Callers have
// checked the range against the file's size, so running out of file means it
// shrank meanwhile: it no longer holds what its headers promised.
int readAt(int fd, std::uint64_t offset, std::span<std::byte> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return ENODATA;
        }
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

// The bytes of an open file, read where they are needed.
class FileBytes {
public:
    explicit FileBytes(int fd)
        : fd_(fd) {}

    // The file's size; 0 or an errno value (see FileVersionInfoSize).
    int size(std::uint64_t& size) const {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            return errno;
        }
        if (!S_ISREG(status.st_mode) || status.st_size < 0) {
            return ENODATA;
        }
        size = static_cast<std::uint64_t>(status.st_size);
        return 0;
    }

    int read(std::uint64_t offset, std::span<std::byte> bytes) const {
        return readAt(fd_, offset, bytes);
    }

private:
    int fd_;
};

// The bytes of a whole file already in memory, read the same way.
class MemoryBytes {
public:
    explicit MemoryBytes(std::span<const std::byte> file)
        : file_(file) {}

    int size(std::uint64_t& size) const {
        size = file_.size();
        return 0;
    }

    // Past the end is what a file that shrank gives: ENODATA.
    int read(std::uint64_t offset, std::span<std::byte> bytes) const {
        if (!inside(offset, bytes.size(), file_.size())) {
            return ENODATA;
        }
        std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(),
                    bytes.begin());
        return 0;
    }

private:
    std::span<const std::byte> file_;
};

struct SectionHeader {
    std::uint32_t name = 0; // offset into the section name table
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// The section header at index; the caller has checked that the whole table
// lies inside the file.
template <typename Bytes>
int readSectionHeader(const Bytes& file, std::uint64_t tableOffset, std::uint16_t index,
                      SectionHeader& header) {
    std::array<std::byte, kSectionHeaderSize> raw{};
    if (const int error = file.read(tableOffset + std::uint64_t{index} * raw.size(), raw)) {
        return error;
    }
    header.name = littleEndian<std::uint32_t>(raw, kShNameAt);
    header.type = littleEndian<std::uint32_t>(raw, kShTypeAt);
    header.offset = littleEndian<std::uint64_t>(raw, kShOffsetAt);
    header.size = littleEndian<std::uint64_t>(raw, kShSizeAt);
    return 0;
}

struct Section {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Finds the version section of a file; 0 or an errno value (see
// FileVersionInfoSize). Reads the ELF header, the section headers and their
// names, nothing else.
template <typename Bytes> int findVersionSection(const Bytes& file, Section& section) {
    std::uint64_t fileSize = 0;
    if (const int error = file.size(fileSize)) {
        return error;
    }

    std::array<std::byte, kElfHeaderSize> header{};
    if (!inside(0, header.size(), fileSize)) {
        return ENODATA;
    }
    if (const int error = file.read(0, header)) {
        return error;
    }
    const bool elf = header[0] == std::byte{0x7F} && header[1] == std::byte{'E'} &&
                     header[2] == std::byte{'L'} && header[3] == std::byte{'F'};
    if (!elf || header[kElfClassAt] != std::byte{2} || header[kElfDataAt] != std::byte{1} ||
        header[kElfVersionAt] != std::byte{1}) {
        return ENODATA;
    }
    const auto tableOffset = littleEndian<std::uint64_t>(header, kShoffAt);
    const auto entrySize = littleEndian<std::uint16_t>(header, kShentsizeAt);
    const auto count = littleEndian<std::uint16_t>(header, kShnumAt);
    const auto namesIndex = littleEndian<std::uint16_t>(header, kShstrndxAt);
    if (entrySize != kSectionHeaderSize || count == 0 || namesIndex >= count ||
        namesIndex >= kSectionIndexReserved ||
        !inside(tableOffset, std::uint64_t{count} * kSectionHeaderSize, fileSize)) {
        return ENODATA;
    }

    SectionHeader names;
    if (const int error = readSectionHeader(file, tableOffset, namesIndex, names)) {
        return error;
    }
    if (names.type == kSectionNoBits || !inside(names.offset, names.size, fileSize)) {
        return ENODATA;
    }

    // The name with its terminating zero byte, as the name table holds it.
    std::array<std::byte, kVersionSectionName.size() + 1> wanted{};
    std::transform(kVersionSectionName.begin(), kVersionSectionName.end(), wanted.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    std::array<std::byte, wanted.size()> name{};
    for (std::uint16_t index = 0; index < count; ++index) {
        SectionHeader candidate;
        if (const int error = readSectionHeader(file, tableOffset, index, candidate)) {
            return error;
        }
        if (candidate.name >= names.size || names.size - candidate.name < name.size()) {
            continue;
        }
        if (const int error = file.read(names.offset + candidate.name, name)) {
            return error;
        }
        if (name != wanted) {
            continue;
        }
        if (candidate.type == kSectionNoBits ||
            !inside(candidate.offset, candidate.size, fileSize)) {
            return ENODATA;
        }
        section = {candidate.offset, candidate.size};
        return 0;
    }
    return ENODATA;
}

// The size of the file's version information, or 0 with error set.
template <typename Bytes> std::size_t versionInfoSize(const Bytes& file, int& error) {
    Section section;
    error = findVersionSection(file, section);
    if (error != 0) {
        return 0;
    }
    if (section.size == 0 || section.size > kMaxVersionInfoSize) {
        error = ENODATA;
        return 0;
    }
    return static_cast<std::size_t>(section.size);
}

template <typename Bytes> bool versionInfo(const Bytes& file, std::span<std::byte> buffer) {
    Section section;
    if (buffer.empty() || findVersionSection(file, section) != 0 || section.size == 0 ||
        section.size > kMaxVersionInfoSize) {
        return false;
    }
    const std::size_t length = std::min(buffer.size(), static_cast<std::size_t>(section.size));
    return file.read(section.offset, buffer.first(length)) == 0;
}

} // namespace

std::string OwnExecutablePath() {
    return "/proc/self/exe";
}

std::size_t FileVersionInfoSize(const std::string& path, int& error) {
    const OpenFile file(path);
    if (file.fd() < 0) {
        error = file.error();
        return 0;
    }
    return versionInfoSize(FileBytes(file.fd()), error);
}

bool FileVersionInfo(const std::string& path, std::span<std::byte> buffer) {
    const OpenFile file(path);
    return file.fd() >= 0 && versionInfo(FileBytes(file.fd()), buffer);
}

std::size_t VersionInfoSizeIn(std::span<const std::byte> file, int& error) {
    return versionInfoSize(MemoryBytes(file), error);
}

bool VersionInfoIn(std::span<const std::byte> file, std::span<std::byte> buffer) {
    return versionInfo(MemoryBytes(file), buffer);
}

} // namespace utils
