#pragma once

#include <filesystem>

#include "core/diagnostics/report_bodies.hpp"

namespace morvathen {

// What the reports say about this launcher: its version, the mod installed in the game folder
// and the system it runs on.
ReporterInfo current_reporter(const std::filesystem::path& game_dir);

}  // namespace morvathen
