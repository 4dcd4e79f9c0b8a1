#pragma once

#include <filesystem>

namespace morvathen::platform {

// Whether the launcher's folder belongs to the distribution's package (under /usr), which only
// the system's package manager may replace.
inline bool is_packaged_install(const std::filesystem::path& install_folder) {
    return install_folder.lexically_normal().string().starts_with("/usr/");
}

}  // namespace morvathen::platform
