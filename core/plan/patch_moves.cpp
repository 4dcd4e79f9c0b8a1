#include "core/plan/patch_moves.hpp"

#include "core/basics/file_bytes.hpp"
#include "core/basics/file_name.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/plan/published_check.hpp"

#include <vector>

namespace morvathen {

namespace {

constexpr auto k_download_lifetime = std::chrono::hours(24 * 7);

// A folder in the way of the destination goes first; a file there is replaced by the move, which
// also makes the destination's missing folders.
void clear_destination(const std::filesystem::path& to) {
    if (is_folder_quietly(to)) {
        std::error_code ignored;
        std::filesystem::remove(to, ignored);
    }
}

Result<> move_archive(const std::filesystem::path& game, const PlanStep& step,
                      const MoveFile& move) {
    const auto ends = move_ends(game, step);
    if (!ends) {
        return fail_message("cannot move " + step.name + ": not a plain file name");
    }
    const auto& [from, to] = *ends;
    if (step.kind == StepKind::patch_aside) {
        if (!is_regular_file_quietly(from)) {
            return fail_message("cannot move " + step.name + ": not a file");
        }
        clear_destination(to);
    }
    return with_context(move(from, to), "cannot move " + step.name);
}

Result<> move_file(const std::filesystem::path& game, const PlanStep& step, const MoveFile& move) {
    const auto ends = move_ends(game, step);
    if (!ends) {
        return fail_coded("cannotWrite", step.name);
    }
    const auto& [from, to] = *ends;
    if (step.kind == StepKind::file_aside && !is_regular_file_quietly(from)) {
        return fail_coded("cannotWrite", step.name);
    }
    clear_destination(to);
    TRY_VOID(move(from, to), coded("cannotWrite", step.name));
    return {};
}

// The entries directly in a folder, listed before anything is deleted from it.
std::vector<std::filesystem::path> folder_entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        entries.push_back(entry->path());
    }
    return entries;
}

}  // namespace

std::optional<std::pair<std::filesystem::path, std::filesystem::path>> move_ends(
    const std::filesystem::path& game, const PlanStep& step) {
    const bool archive = step.kind == StepKind::patch_aside || step.kind == StepKind::patch_back;
    const bool aside = step.kind == StepKind::patch_aside || step.kind == StepKind::file_aside;
    std::filesystem::path active;
    std::filesystem::path kept;
    if (archive) {
        if (!is_plain_file_name(step.name)) {
            return std::nullopt;
        }
        active = archive_path(game, step.name);
        kept = kept_archive_path(game, step.name);
    } else {
        auto game_side = managed_path(game, step.name);
        auto kept_side = managed_path(kept_files_folder(game), step.name);
        if (!game_side || !kept_side) {
            return std::nullopt;
        }
        active = std::move(*game_side);
        kept = std::move(*kept_side);
    }
    return aside ? std::pair{active, kept} : std::pair{kept, active};
}

bool is_move_step(const PlanStep& step) {
    switch (step.kind) {
        case StepKind::patch_aside:
        case StepKind::patch_back:
        case StepKind::file_aside:
        case StepKind::file_back:
            return true;
        default:
            return false;
    }
}

bool changes_archives(const PlanStep& step) {
    return step.kind == StepKind::patch || step.kind == StepKind::patch_aside ||
           step.kind == StepKind::patch_back;
}

Result<> run_move(const std::filesystem::path& game, const PlanStep& step, const MoveFile& move) {
    if (step.kind == StepKind::patch_aside || step.kind == StepKind::patch_back) {
        return move_archive(game, step, move);
    }
    if (step.kind == StepKind::file_aside || step.kind == StepKind::file_back) {
        return move_file(game, step, move);
    }
    return fail_message("not a move step: " + std::string(step_kind_text(step.kind)));
}

void tidy_work_folder(const std::filesystem::path& game,
                      const std::optional<PatchManifest>& manifest, FileDigests* digests,
                      std::filesystem::file_time_type now) {
    if (!manifest || manifest->empty()) {
        return;
    }
    PublishedCheck published(manifest, digests);
    for (const auto& entry : folder_entries(keeping_folder(game))) {
        const std::string name = entry.filename().string();
        if (manifest->contains(name) && !published.archive(entry, name)) {
            std::error_code ignored;
            std::filesystem::remove(entry, ignored);
        }
    }
    for (const auto& entry : folder_entries(download_folder(game))) {
        std::error_code time_error;
        const auto modified = std::filesystem::last_write_time(entry, time_error);
        if (!time_error && now - modified > k_download_lifetime) {
            std::error_code ignored;
            std::filesystem::remove_all(entry, ignored);
        }
    }
}

}  // namespace morvathen
