#include "utils/version_info.h"

#include <algorithm>
#include <cerrno>

// The browser form. The WebAssembly module is not a file the program can
// open (the page fetched it), so resources/ builds the version resource's
// bytes into the module's data, between two symbols, and they are read from
// memory. The module's "path" is its name; any other path names no file.

extern "C" {
// Weak: a module linked without the resource (most test programs) has none,
// as an ELF file without the section.
extern const unsigned char velmorin_version_begin __attribute__((weak));
extern const unsigned char velmorin_version_end __attribute__((weak));
}

namespace utils {

namespace {

constexpr std::string_view kModuleName = "velmorin.wasm";

std::span<const std::byte> builtInResource() {
    if (&velmorin_version_begin == nullptr || &velmorin_version_end == nullptr ||
        &velmorin_version_end < &velmorin_version_begin) {
        return {};
    }
    return {reinterpret_cast<const std::byte*>(&velmorin_version_begin),
            static_cast<std::size_t>(&velmorin_version_end - &velmorin_version_begin)};
}

} // namespace

std::string OwnExecutablePath() {
    return std::string(kModuleName);
}

std::size_t FileVersionInfoSize(const std::string& path, int& error) {
    if (path != kModuleName) {
        error = ENOENT;
        return 0;
    }
    const auto info = builtInResource();
    if (info.empty() || info.size() > kMaxVersionInfoSize) {
        error = ENODATA;
        return 0;
    }
    return info.size();
}

bool FileVersionInfo(const std::string& path, std::span<std::byte> buffer) {
    const auto info = builtInResource();
    if (path != kModuleName || buffer.empty() || info.empty() ||
        info.size() > kMaxVersionInfoSize) {
        return false;
    }
    std::copy_n(info.begin(), std::min(buffer.size(), info.size()), buffer.begin());
    return true;
}

} // namespace utils
