#include "app/platform/restart.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace morvathen::platform {

Result<> replace_process(const std::filesystem::path& program) {
    std::string path = program.string();
    char* arguments[] = {path.data(), nullptr};
    ::execv(path.c_str(), arguments);
    return fail_system({errno, std::system_category()}, "cannot start " + path);
}

}  // namespace morvathen::platform
