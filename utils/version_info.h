#pragma once

// Reading the version information of an executable file: the steps
// VersionString takes. One implementation per system, chosen by the build:
//  - Linux (version_info_elf.cpp): the version resource lives in an ELF
//    section of its own (built by resources/), read from the file; see
//    utils/elf_version_info.h;
//  - Windows (version_info_windows.cpp): the VERSIONINFO resource that
//    windres puts in the executable, read with the system's version
//    functions.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace utils {

// A version resource cannot be larger: the length of its root block is 16 bits.
inline constexpr std::size_t kMaxVersionInfoSize = 0xFFFF;

// The full path of the running executable, whatever it is called or wherever
// it was started from.
std::string OwnExecutablePath();

// The size in bytes of the version information of the file at path, or 0 when
// it has none; error then holds the system's code for why:
//  - Linux: an errno value; see utils/elf_version_info.h for which;
//  - Windows: GetLastError() after GetFileVersionInfoSizeA, a system error
//    code such as ERROR_FILE_NOT_FOUND (2) or, for a file without the
//    resource, ERROR_RESOURCE_TYPE_NOT_FOUND (1813; Wine gives 1812).
std::size_t FileVersionInfoSize(const std::string& path, int& error);

// Reads the file's version information into buffer, at most buffer.size()
// bytes. False when the file cannot be read or no longer carries version
// information, or buffer is empty.
bool FileVersionInfo(const std::string& path, std::span<std::byte> buffer);

// Looks up the value at subBlock in version information info, as read by
// FileVersionInfo: "\" names the fixed file information,
// "\StringFileInfo\040904E4\FileVersion" a string of a string table,
// "\VarFileInfo\Translation" the translation entry. Empty parts of the path
// are skipped, so doubled separators count as one; keys compare without
// regard to ASCII case. On success value covers the value's bytes inside
// info; a text value is either empty or ends with its zero byte. False when
// nothing is found there or the information is malformed.
bool QueryVersionValue(std::span<const std::byte> info, std::string_view subBlock,
                       std::span<const std::byte>& value);

} // namespace utils
