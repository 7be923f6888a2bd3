#include "utils/version.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "utils/version_info.h"

namespace utils {

namespace {

// Where the version resource keeps the file version: the "FileVersion" string
// of the U.S. English, Windows Latin-1 string table. Written with doubled
// separators, which the lookup reads as single ones.
constexpr std::string_view kFileVersionPath = R"(\\StringFileInfo\\040904E4\\FileVersion)";

constexpr VersionInfoSource kSystemFile{FileVersionInfoSize, FileVersionInfo};

} // namespace

std::optional<std::size_t> VersionBufferSize(std::size_t n) {
    constexpr std::size_t max = std::numeric_limits<std::size_t>::max();
    if (n > (max - 1) / 2) {
        return std::nullopt;
    }
    return 2 * n + 1;
}

void VersionStringUsing(const VersionInfoSource& source, const std::string& exePath,
                        std::string& text) {
    int error = 0;
    const std::size_t n = source.infoSize(exePath, error);
    if (n == 0) {
        // error is the system's code: on Linux an errno value, ENODATA (61)
        // for an executable without the version resource or why the file
        // could not be opened or read (ENOENT, EACCES, EIO, ...); on Windows
        // GetLastError's code. FileVersionInfoSize says which and why.
        text = "error code " + std::to_string(error);
        return;
    }
    // Any failure from here on, an overflowing size, a buffer that cannot be
    // had, a read that fails, ends in the same text. The buffer is a vector
    // so that it is freed on every way out.
    try {
        const auto bufferSize = VersionBufferSize(n);
        if (!bufferSize) {
            text = "getmem failed";
            return;
        }
        std::vector<std::byte> buffer(*bufferSize);
        const auto info = std::span(buffer).first(n);
        if (!source.readInfo(exePath, info)) {
            text = "getmem failed";
            return;
        }
        std::span<const std::byte> value;
        if (QueryVersionValue(info, kFileVersionPath, value)) {
            const auto end = std::find(value.begin(), value.end(), std::byte{0});
            text.assign(reinterpret_cast<const char*>(value.data()),
                        static_cast<std::size_t>(end - value.begin()));
        }
    } catch (...) {
        text = "getmem failed";
    }
}

void VersionStringOf(const std::string& exePath, std::string& text) {
    VersionStringUsing(kSystemFile, exePath, text);
}

void VersionString(std::string& text) {
    VersionStringOf(OwnExecutablePath(), text);
}

} // namespace utils
