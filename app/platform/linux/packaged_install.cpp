#include "app/platform/packaged_install.hpp"

namespace morvathen::platform {

bool is_packaged_install(const std::filesystem::path& install_folder) {
    return install_folder.lexically_normal().string().starts_with("/usr/");
}

}  // namespace morvathen::platform
