#pragma once

#include <filesystem>

#include "core/basics/error.hpp"

namespace morvathen::publish {

// Reads a mod package as the launcher's install step reads it; the failure says why the
// launcher would refuse it.
Result<> check_mod_package(const std::filesystem::path& package);

}  // namespace morvathen::publish
