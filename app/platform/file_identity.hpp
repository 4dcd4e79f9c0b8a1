#pragma once

#include <filesystem>
#include <optional>

#include "core/basics/file_identity.hpp"

namespace morvathen::platform {

// The identity of a regular file, read from its metadata alone; nothing for anything else or a
// file that cannot be read.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

}  // namespace morvathen::platform
