#include "app/platform/wine_builds.hpp"

#include <unistd.h>

#include <cstdlib>

namespace morvathen::platform {

std::vector<WineBuild> wine_builds() {
    const char* home = std::getenv("HOME");
    const char* path = std::getenv("PATH");
    return find_wine_builds(home ? home : "", path ? path : "", [](const auto& program) {
        std::error_code error;
        return std::filesystem::is_regular_file(program, error) &&
               ::access(program.c_str(), X_OK) == 0;
    });
}

}  // namespace morvathen::platform
