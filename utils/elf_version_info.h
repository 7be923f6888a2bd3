#pragma once

// The Linux form of the version resource: a block tree laid out like a
// Windows VS_VERSIONINFO resource with 8-bit text (see resources/versiongen.h)
// in an ELF section of its own. utils/version_info.h reads it; these are the
// details only that form has.
//
// Every file is treated as untrusted: each offset and length read from it is
// checked against the file or the buffer before it is used.
//
// FileVersionInfoSize's errno values here:
//  - the errno of open() or fstat() when the file cannot be opened or examined
//    (ENOENT for a missing file, EACCES, ...), or of a failed read (EIO);
//  - ENODATA ("no data available") for a file that opens but carries no
//    version information: not a regular file, not a 64-bit little-endian ELF
//    file, an ELF file without the ".velmorin.version" section, or one whose
//    headers point outside the file. ENODATA is the errno that names exactly
//    this: the file is there and readable, the data asked for is not in it.

#include <cstddef>
#include <span>
#include <string_view>

#include "utils/version_info.h"

namespace utils {

// The section of the executable file that holds the version resource.
inline constexpr std::string_view kVersionSectionName = ".velmorin.version";

// FileVersionInfoSize and FileVersionInfo on the bytes of a whole file
// already in memory, with the same outcomes as for a regular file holding
// them.
std::size_t VersionInfoSizeIn(std::span<const std::byte> file, int& error);
bool VersionInfoIn(std::span<const std::byte> file, std::span<std::byte> buffer);

} // namespace utils
