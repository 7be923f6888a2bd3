#pragma once

// Reading a file's version information: the three steps VersionString takes,
// done for Linux executables. The version resource lives in an ELF section of
// its own (built by resources/), a block tree laid out like a Windows
// VS_VERSIONINFO resource with 8-bit text: see resources/versiongen.h.
//
// Every file is treated as untrusted: each offset and length read from it is
// checked against the file or the buffer before it is used.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace utils {

// The section of the executable file that holds the version resource.
inline constexpr std::string_view kVersionSectionName = ".velmorin.version";

// A version resource cannot be larger: the length of its root block is 16 bits.
inline constexpr std::size_t kMaxVersionInfoSize = 0xFFFF;

// The size in bytes of the version information of the file at path, or 0 when
// it has none; error then holds an errno value saying why:
//  - the errno of open() or fstat() when the file cannot be opened or examined
//    (ENOENT for a missing file, EACCES, ...), or of a failed read (EIO);
//  - ENODATA ("no data available") for a file that opens but carries no
//    version information: not a regular file, not a 64-bit little-endian ELF
//    file, an ELF file without the ".velmorin.version" section, or one whose
//    headers point outside the file. ENODATA is the errno that names exactly
//    this: the file is there and readable, the data asked for is not in it.
std::size_t FileVersionInfoSize(const std::string& path, int& error);

// Reads the file's version information into buffer, at most buffer.size()
// bytes. False when the file cannot be read or no longer carries version
// information, or buffer is empty.
bool FileVersionInfo(const std::string& path, std::span<std::byte> buffer);

// The same two steps on the bytes of a whole file already in memory, with
// the same outcomes as for a regular file holding them.
std::size_t VersionInfoSizeIn(std::span<const std::byte> file, int& error);
bool VersionInfoIn(std::span<const std::byte> file, std::span<std::byte> buffer);

// Looks up the value at subBlock in version information info: "\" names the
// fixed file information, "\StringFileInfo\040904E4\FileVersion" a string of
// a string table, "\VarFileInfo\Translation" the translation entry. Empty
// parts of the path are skipped, so doubled separators count as one; keys
// compare without regard to ASCII case. On success value covers the value's
// bytes inside info; a text value is either empty or ends with its zero byte,
// which is checked to be there. False when nothing is found there or the tree
// is malformed.
bool QueryVersionValue(std::span<const std::byte> info, std::string_view subBlock,
                       std::span<const std::byte>& value);

} // namespace utils
