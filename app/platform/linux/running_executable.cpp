#include "app/platform/running_executable.hpp"

namespace morvathen::platform {

std::optional<std::filesystem::path> running_executable() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return executable;
}

}  // namespace morvathen::platform
