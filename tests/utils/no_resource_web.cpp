// A browser module linked without the version resource: VersionString gives
// the error code of a file without version information (ENODATA), as for an
// ELF file without the section. Exits 0 when it does.

#include <cerrno>
#include <cstdio>
#include <string>

#include "utils/version.h"

int main() {
    std::string text = "passed in";
    utils::VersionString(text);
    const std::string expected = "error code " + std::to_string(ENODATA);
    std::printf("VersionString: \"%s\", expected \"%s\"\n", text.c_str(), expected.c_str());
    return text == expected ? 0 : 1;
}
