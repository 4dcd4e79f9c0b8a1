#include "demo/game/extraction_tool.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/basics/file_bytes.hpp"

namespace morvathen::demo {

namespace {

// The launcher hands the tool Windows paths, as Wine would see them; run natively, the stand-in
// turns them back as Wine would: "C:\..." inside the prefix's drive_c, "Z:\..." from the root.
std::filesystem::path unix_path(std::string text) {
    if (text.size() < 3 || text[1] != ':' || text[2] != '\\') {
        return text;
    }
    const char drive = static_cast<char>(text[0] & ~0x20);
    std::string rest = text.substr(3);
    for (auto& c : rest) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (drive == 'Z') {
        return std::filesystem::path("/") / rest;
    }
    const char* prefix = std::getenv("WINEPREFIX");
    if (drive == 'C' && prefix && *prefix) {
        return std::filesystem::path(prefix) / "drive_c" / rest;
    }
    return text;
}

}  // namespace

int run_extraction_tool(int argc, char** argv) {
    int written = 0;
    for (int i = 2; i + 1 < argc; ++i) {
        const bool data_file = std::strcmp(argv[i], "--out") == 0 ||
                               std::strcmp(argv[i], "--liquids") == 0 ||
                               std::strcmp(argv[i], "--stamp") == 0;
        if (!data_file) {
            continue;
        }
        const std::filesystem::path target = unix_path(argv[i + 1]);
        if (!write_file_bytes(target, "Morvathen demo: extracted data stand-in\n")) {
            std::cerr << "cannot write " << target << std::endl;
            return 1;
        }
        std::cout << "wrote " << target.string() << std::endl;
        ++written;
    }
    return written == 3 ? 0 : 1;
}

}  // namespace morvathen::demo
