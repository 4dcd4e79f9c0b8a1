#include "app/platform/c_file.hpp"

namespace morvathen::platform {

std::FILE* open_c_file(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

}  // namespace morvathen::platform
