#include "utils/version_info.h"

#include <algorithm>
#include <functional>
#include <limits>

#include <windows.h>

namespace utils {

namespace {

// GetModuleFileNameA cuts a path that does not fit its buffer; no path is
// longer than this.
constexpr DWORD kLongestPath = 32768;

} // namespace

std::string OwnExecutablePath() {
    std::string path(MAX_PATH, '\0');
    while (true) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            // Then the size step fails on the empty path and says why.
            return {};
        }
        if (length < path.size() || path.size() >= kLongestPath) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::size_t FileVersionInfoSize(const std::string& path, int& error) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) {
        // System error codes are small: well inside an int.
        error = static_cast<int>(GetLastError());
    }
    return size;
}

bool FileVersionInfo(const std::string& path, std::span<std::byte> buffer) {
    if (buffer.empty()) {
        return false;
    }
    const auto length =
        static_cast<DWORD>(std::min<std::size_t>(buffer.size(), std::numeric_limits<DWORD>::max()));
    return GetFileVersionInfoA(path.c_str(), 0, length, buffer.data()) != FALSE;
}

bool QueryVersionValue(std::span<const std::byte> info, std::string_view subBlock,
                       std::span<const std::byte>& value) {
    if (info.empty()) {
        return false;
    }
    // VerQueryValueA returns a pointer into info: the resource holds its texts
    // in UTF-16, and the 8-bit copy is made in the space GetFileVersionInfoA
    // leaves for it after the resource, which is why that size is about twice
    // the resource's.
    const std::string path(subBlock);
    void* found = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.data(), path.c_str(), &found, &length) == FALSE || found == nullptr) {
        return false;
    }
    // The value must lie inside info; std::less orders any two pointers.
    const auto* begin = static_cast<const std::byte*>(found);
    const auto* end = info.data() + info.size();
    const std::less<const std::byte*> before;
    if (before(begin, info.data()) || before(end, begin) ||
        length > static_cast<std::size_t>(end - begin)) {
        return false;
    }
    value = std::span(begin, length);
    return true;
}

} // namespace utils
