#pragma once

#include <filesystem>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::publish {

// Reads a launcher package as this launcher's updater installs it: for its own system, a release
// archive that holds the program at its top. Packages of other systems are not read here.
Result<> check_launcher_package(std::string_view platform, const std::filesystem::path& package);

}  // namespace morvathen::publish
