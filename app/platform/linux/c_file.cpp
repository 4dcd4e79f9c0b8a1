#include "app/platform/c_file.hpp"

#include <unistd.h>

namespace morvathen::platform {

std::FILE* open_c_file(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool seek_c_file(std::FILE* file, std::uint64_t offset) {
    return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool sync_c_file(std::FILE* file) {
    return std::fflush(file) == 0 && ::fdatasync(::fileno(file)) == 0;
}

}  // namespace morvathen::platform
