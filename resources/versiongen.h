#pragma once

// Builds Velmorin's version resource: the block tree that the build embeds in
// the executable's ".velmorin.version" section and utils/version_info reads
// back at run time.
//
// The tree follows the layout of a Windows VS_VERSIONINFO resource, with
// 8-bit text instead of UTF-16. Every block is
//
//   u16  length        bytes of the whole block: header, key, value, children
//   u16  value length  bytes of the value (a text value counts its zero byte)
//   u16  type          1 for a text value, 0 for binary data
//   key                8-bit characters ending in a zero byte
//   padding            zero bytes up to a multiple of 4 from the resource start
//   value
//   padding            zero bytes up to a multiple of 4
//   children           blocks, each starting at a multiple of 4
//
// with all numbers little-endian. The tree is
//
//   "VS_VERSION_INFO"   value: fixed file information (13 u32, see below)
//     "StringFileInfo"
//       <table key>     e.g. "040904E4": language and code page in hex
//         <name>        text value, one block per string
//     "VarFileInfo"
//       "Translation"   value: u16 language, u16 code page
//
// The fixed file information is: signature 0xFEEF04BD, structure version
// 0x00010000, file version (major << 16 | minor, patch << 16 | tweak), product
// version (the same way), flags mask 0x3F, flags 0, OS 0, file type 1
// (application), subtype 0 and a zero date.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace resources {

// The largest resource a block tree can describe: its root length is 16 bits.
inline constexpr std::size_t kMaxVersionResourceSize = 0xFFFF;

using FourPartVersion = std::array<std::uint16_t, 4>;

struct VersionDescription {
    FourPartVersion fileVersion{};
    FourPartVersion productVersion{};
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    std::string tableKey;
    std::vector<std::pair<std::string, std::string>> strings; // in resource order
};

// A description that cannot be turned into a resource; what() names the line.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the text form of a description, one statement a line; blank lines and
// lines starting with '#' are skipped:
//
//   file-version     1.0.0.4
//   product-version  1.0.0.4
//   translation      0x0409 0x04E4
//   string-table     040904E4
//   string FileVersion = 1.0.0.4
//   string ProductName =
//
// The first four appear exactly once each; a string's value is the rest of its
// line after "=", without surrounding blanks, and may be empty. Throws
// DescriptionError for anything else.
VersionDescription ParseVersionDescription(std::string_view text);

// The resource bytes for a description. Throws DescriptionError when a key or
// a value holds a zero byte or the tree outgrows kMaxVersionResourceSize.
std::vector<std::byte> BuildVersionResource(const VersionDescription& description);

} // namespace resources
