/*
 * Walks a version resource's tree of length-prefixed blocks from the root, one key at a time, and
 * returns a view of the value it ends on. QueryVersionValue checks the root, then has findChild
 * step through the siblings for each part of the path, with parseBlock decoding and bounding each
 * one. A block must end within its parent, so an accepted block lies inside info at any depth.
 * Nothing is copied: keys and values point into the caller's buffer, which must outlive them.
 */
#include "utils/version_info.h"

#include <algorithm>
#include <cstdint>

// The block tree of a version resource, laid out like a Windows
// VS_VERSIONINFO resource with 8-bit text (see resources/versiongen.h): the
// lookup that the Linux and the browser forms share. Windows has the
// system's own.

namespace utils {

namespace {

constexpr std::size_t kBlockHeaderSize = 6; // length, value length, type
constexpr std::uint16_t kTextValue = 1;
constexpr std::string_view kRootKey = "VS_VERSION_INFO";

// Goes from the highest byte down, so the bytes 34 00 give 0x0034, 52. The caller must have
// checked that sizeof(T) bytes exist at that offset.
template <typename T> T littleEndian(std::span<const std::byte> bytes, std::size_t at) {
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
        value = static_cast<T>(value << 8 | std::to_integer<T>(bytes[at + i]));
    }
    return value;
}

// Offsets count from the start of info, not of the block, and so does the alignment. The children
// fill childrenBegin up to end; the two are equal when there are none.
struct Block {
    std::size_t end = 0;
    std::string_view key;
    std::uint16_t type = 0;
    std::size_t valueBegin = 0;
    std::size_t valueLength = 0;
    std::size_t childrenBegin = 0;
};

// x rounded up to a multiple of 4, but not beyond limit (x <= limit).
std::size_t align4(std::size_t x, std::size_t limit) {
    // The outer remainder turns a padding of 4 into 0. 13 becomes 16, or 14 when limit is 14.
    const std::size_t padding = (4 - x % 4) % 4;
    return limit - x < padding ? limit : x + padding;
}

// Reads the block starting at begin, which must end by limit
// (limit <= info.size()).
bool parseBlock(std::span<const std::byte> info, std::size_t begin, std::size_t limit,
                Block& block) {
    if (begin > limit || limit - begin < kBlockHeaderSize) {
        return false;
    }
    const std::size_t length = littleEndian<std::uint16_t>(info, begin);
    // The lower bound also keeps findChild moving: a length of 0 would bring it back to the same
    // block forever.
    if (length < kBlockHeaderSize || length > limit - begin) {
        return false;
    }
    block.end = begin + length;
    block.valueLength = littleEndian<std::uint16_t>(info, begin + 2);
    block.type = littleEndian<std::uint16_t>(info, begin + 4);

    const std::size_t keyBegin = begin + kBlockHeaderSize;
    const auto keyArea = info.subspan(keyBegin, block.end - keyBegin);
    const auto keyEnd = std::find(keyArea.begin(), keyArea.end(), std::byte{0});
    if (keyEnd == keyArea.end()) {
        return false;
    }
    const auto keyLength = static_cast<std::size_t>(keyEnd - keyArea.begin());
    block.key = std::string_view(reinterpret_cast<const char*>(keyArea.data()), keyLength);

    // Steps over the key's zero byte. For the root at 0 with its 15-character key, 6 + 15 + 1 = 22
    // is rounded up to 24.
    block.valueBegin = align4(keyBegin + keyLength + 1, block.end);
    if (block.valueLength > block.end - block.valueBegin) {
        return false;
    }
    block.childrenBegin = align4(block.valueBegin + block.valueLength, block.end);
    return true;
}

bool sameKey(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool findChild(std::span<const std::byte> info, const Block& parent, std::string_view key,
               Block& child) {
    std::size_t at = parent.childrenBegin;
    // at never passes parent.end, so the subtraction cannot wrap. A tail shorter than a header
    // ends the search.
    while (parent.end - at >= kBlockHeaderSize) {
        if (!parseBlock(info, at, parent.end, child)) {
            return false;
        }
        if (sameKey(child.key, key)) {
            return true;
        }
        at = align4(child.end, parent.end);
    }
    return false;
}

} // namespace

bool QueryVersionValue(std::span<const std::byte> info, std::string_view subBlock,
                       std::span<const std::byte>& value) {
    Block block;
    if (!parseBlock(info, 0, info.size(), block) || !sameKey(block.key, kRootKey)) {
        return false;
    }
    while (!subBlock.empty()) {
        const std::size_t separator = subBlock.find('\\');
        const std::string_view part = subBlock.substr(0, separator);
        // Without the npos case, npos + 1 would wrap to 0 and the last part would never be
        // removed.
        subBlock.remove_prefix(separator == std::string_view::npos ? subBlock.size()
                                                                   : separator + 1);
        if (part.empty()) {
            continue;
        }
        Block child;
        if (!findChild(info, block, part, child)) {
            return false;
        }
        block = child;
    }
    const auto found = info.subspan(block.valueBegin, block.valueLength);
    // Callers may search a non-empty text for its zero byte; on refusal value stays untouched.
    if (block.type == kTextValue && !found.empty() &&
        std::find(found.begin(), found.end(), std::byte{0}) == found.end()) {
        return false;
    }
    value = found;
    return true;
}

} // namespace utils
