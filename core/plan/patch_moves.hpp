#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>

#include "core/basics/durable_writes.hpp"
#include "core/basics/error.hpp"
#include "core/basics/file_digests.hpp"
#include "core/plan/plan_step.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen {

// True for the kinds that move an archive (or a managed file) aside or back.
bool is_move_step(const PlanStep& step);
// True when the step puts an archive into Data or takes one out: the client's cache must then be
// emptied.
bool changes_archives(const PlanStep& step);

// Where a move step takes its file from and puts it, each in the spelling that is there;
// nothing when the step's name is no plain file name (an archive) or relative path (a file).
std::optional<std::pair<std::filesystem::path, std::filesystem::path>> move_ends(
    const std::filesystem::path& game, const PlanStep& step);

// Carries out one "patchAside", "patchBack", "fileAside" or "fileBack" step through `move`.
// Archive moves fail with the system's error; file moves with "cannotWrite" and the file's path.
Result<> run_move(const std::filesystem::path& game, const PlanStep& step, const MoveFile& move);

// Deletes set-aside archives the manifest lists that are no longer current, and downloads left
// for more than a week. Only with a manifest that lists an archive; errors are ignored. Digests
// come from `digests` when given (the cache `status` uses), else from hashing each archive.
void tidy_work_folder(
    const std::filesystem::path& game, const std::optional<PatchManifest>& manifest,
    FileDigests* digests = nullptr,
    std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

}  // namespace morvathen
