#pragma once

#include <filesystem>

namespace morvathen::platform {

// Whether the launcher's folder belongs to the system's package, which only the system's package
// manager may replace (on Linux an install under /usr; never on Windows, where the launcher's
// own installer put it).
bool is_packaged_install(const std::filesystem::path& install_folder);

}  // namespace morvathen::platform
