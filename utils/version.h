#pragma once

// The program's file version, read from its own executable file each time it
// is asked for.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace utils {

// Sets text to the file version of the running executable ("1.0.0.4"), read
// from its version resource; or to "error code " and the system's error code
// (errno on Linux, GetLastError() on Windows) when the file has no version
// information (see FileVersionInfoSize for the numbers);
// or to "getmem failed" when reserving the buffer or reading the resource
// fails. When the resource holds no file version text stays as passed in.
// Nothing escapes: every failure ends in one of these texts.
void VersionString(std::string& text);

// The same for the executable file at exePath.
void VersionStringOf(const std::string& exePath, std::string& text);

// The two file steps VersionString takes, so that a test can make one fail.
struct VersionInfoSource {
    std::size_t (*infoSize)(const std::string& path, int& error);
    bool (*readInfo)(const std::string& path, std::span<std::byte> buffer);
};

// VersionStringOf with the file steps of source.
void VersionStringUsing(const VersionInfoSource& source, const std::string& exePath,
                        std::string& text);

// The size of the buffer reserved for version information of n bytes:
// 2 × n + 1, or nothing when that does not fit in a std::size_t.
std::optional<std::size_t> VersionBufferSize(std::size_t n);

} // namespace utils
