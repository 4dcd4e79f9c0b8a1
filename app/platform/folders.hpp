#pragma once

#include <filesystem>
#include <string>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// The per-user folder for prefs.json, crashes.json and reports.json.
Result<std::filesystem::path> data_folder(const std::string& app_id);
// The per-user folder for state kept between starts that can be rebuilt (the digest cache).
Result<std::filesystem::path> state_folder(const std::string& app_id);
// The per-user folder for launcher.log; fails when the system has no such place.
Result<std::filesystem::path> log_folder(const std::string& app_id);

}  // namespace morvathen::platform
