#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// Called at every point of an install where a kill could land; answering false stops the
// install right there, as a kill would, leaving the disk as it is. Tests use it.
using InstallProbe = std::function<bool(std::string_view point)>;

// The error an install stopped by its probe answers.
inline constexpr std::string_view k_stopped_by_probe = "install stopped by its probe";

// Commits a staged install: writes the journal naming `names` (staged below the staging
// folder's `files`), then moves each staged file over its place in the game folder with a
// rename, then drops the journal and the staging folder. A kill before the journal is written
// leaves the old files; one after it is finished by `finish_unfinished_install`.
Result<> commit_staged_files(const std::filesystem::path& game_dir,
                             const std::vector<std::string>& names, const InstallProbe& probe);

// Completes an install a kill interrupted after its commit (moves the staged files the journal
// still names into place), or drops the staging of one interrupted before it. Answers true when
// an interrupted install was completed. Fails when a staged file cannot be moved: the journal
// stays for the next try.
Result<bool> finish_unfinished_install(const std::filesystem::path& game_dir);

// Drops the staging folder with its journal: the staged install will not be completed.
void drop_staged_install(const std::filesystem::path& game_dir);

}  // namespace morvathen::duskglass
