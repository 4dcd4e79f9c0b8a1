#include "demo/game/extraction_tool.hpp"

#include <cstring>
#include <filesystem>
#include <iostream>

#include "core/file_bytes.hpp"

namespace morvathen::demo {

int run_extraction_tool(int argc, char** argv) {
    int written = 0;
    for (int i = 2; i + 1 < argc; ++i) {
        const bool data_file = std::strcmp(argv[i], "--out") == 0 ||
                               std::strcmp(argv[i], "--liquids") == 0 ||
                               std::strcmp(argv[i], "--stamp") == 0;
        if (!data_file) {
            continue;
        }
        const std::filesystem::path target = argv[i + 1];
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
