#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvathen {

// The form a Windows program run through Wine understands for a Unix path: "C:\..." inside the
// prefix's drive_c, otherwise "Z:\..." (Wine's drive for the whole Unix tree).
std::string windows_path(const std::filesystem::path& unix_path,
                         const std::optional<std::filesystem::path>& prefix);

}  // namespace morvathen
