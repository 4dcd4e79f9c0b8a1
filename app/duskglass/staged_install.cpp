#include "app/duskglass/staged_install.hpp"

#include "app/platform/files.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/duskglass/added_list.hpp"
#include "core/duskglass/mod_paths.hpp"

namespace morvathen::duskglass {

namespace fs = std::filesystem;

namespace {

bool keep_going(const InstallProbe& probe, std::string_view point) {
    return !probe || probe(point);
}

// Moves every staged file the list names into place; one already moved is skipped, so that a
// second pass after a kill picks up where the first stopped.
Result<> move_staged(const fs::path& game_dir, const std::vector<std::string>& names,
                     const InstallProbe& probe) {
    const fs::path staged = game_dir / k_staging_folder / k_staged_files;
    for (const auto& name : names) {
        if (!exists_quietly(staged / name)) {
            continue;
        }
        if (auto moved = platform::move_file_durably(staged / name, game_dir / name); !moved) {
            return fail(std::move(moved.error()).coded_context("cannotWrite", name));
        }
        if (!keep_going(probe, "moved " + name)) {
            return fail_message(std::string(k_stopped_by_probe));
        }
    }
    return {};
}

}  // namespace

void drop_staged_install(const fs::path& game_dir) {
    // The journal first, for good: without it what remains is only a staging that is never
    // completed, and a journal back from before a power cut must not name the next install's files.
    (void)platform::remove_durably(game_dir / k_staging_folder / k_journal_file);
    (void)platform::remove_durably(game_dir / k_staging_folder);
}

Result<> commit_staged_files(const fs::path& game_dir, const std::vector<std::string>& names,
                             const InstallProbe& probe) {
    const fs::path journal = game_dir / k_staging_folder / k_journal_file;
    TRY_VOID(with_context(platform::replace_file_durably(journal, added_list_text(names)),
                          "cannot write the install journal"));
    if (!keep_going(probe, "committed")) {
        return fail_message(std::string(k_stopped_by_probe));
    }
    TRY_VOID(move_staged(game_dir, names, probe));
    drop_staged_install(game_dir);
    return {};
}

Result<bool> finish_unfinished_install(const fs::path& game_dir) {
    if (!exists_quietly(game_dir / k_staging_folder)) {
        return false;
    }
    auto journal = read_file_bytes(game_dir / k_staging_folder / k_journal_file);
    if (!journal) {
        return fail(std::move(journal.error()).context("cannot read the install journal"));
    }
    if (!*journal) {
        drop_staged_install(game_dir);  // killed before its commit: the old files are whole
        return false;
    }
    TRY_VOID(move_staged(game_dir, added_list_names(**journal), {}));
    drop_staged_install(game_dir);
    return true;
}

}  // namespace morvathen::duskglass
