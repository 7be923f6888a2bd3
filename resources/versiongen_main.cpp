// Build-time tool: turns the version description that CMake configured from
// the project's version into the resource bytes that the build embeds.
//
//   velmorin_versiongen <description> <output>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "resources/versiongen.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velmorin_versiongen <description> <output>\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    try {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::cerr << input << ": cannot be read\n";
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const auto bytes =
            resources::BuildVersionResource(resources::ParseVersionDescription(text.str()));

        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            // Leave no half-written resource for the next build to embed.
            std::remove(output.c_str());
            std::cerr << output << ": cannot be written\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << input << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
