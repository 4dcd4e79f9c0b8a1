#pragma once

#include <filesystem>
#include <string_view>

#include "core/error.hpp"

namespace morvathen {

// The folder beside the installed folder in which a release is unpacked before it replaces
// anything: the same file system, so that each replacement is one rename.
std::filesystem::path staging_folder(const std::filesystem::path& install_folder);

// Unpacks a verified release package into the staging folder, then renames its files over the
// installed ones one by one. A failure before the first rename leaves the installed files as
// they were. The staging folder is gone afterwards in every case.
Result<> install_release(std::string_view package_bytes,
                         const std::filesystem::path& install_folder);

}  // namespace morvathen
