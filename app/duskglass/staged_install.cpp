#include "app/duskglass/staged_install.hpp"

#include "app/platform/files.hpp"
#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/duskglass/added_list.hpp"
#include "core/duskglass/mod_paths.hpp"

namespace morvathen::duskglass {

namespace fs = std::filesystem;

namespace {

bool keep_going(const InstallProbe& probe, std::string_view point) {
    return !probe || probe(point);
}

enum class Pass { first, again };

// A staged file gone before its first move: the staging was taken away, and the install must
// not answer as if it were whole.
Error missing_staged(const std::string& name) {
    return Error::message("the staged file is missing").coded_context("cannotWrite", name);
}

// Moves every staged file the list names into place. On a second pass after a kill one already
// moved is skipped, so that it picks up where the first stopped.
Result<> move_staged(const fs::path& game_dir, const std::vector<std::string>& names,
                     const InstallProbe& probe, Pass pass) {
    const fs::path staged = game_dir / k_staging_folder / k_staged_files;
    for (const auto& name : names) {
        if (!exists_quietly(staged / name)) {
            if (pass == Pass::first) {
                return fail(missing_staged(name));
            }
            continue;
        }
        // Over the file that is there in any letter case, never beside it.
        const fs::path target = path_any_case(game_dir, name);
        TRY_VOID(platform::move_file_durably(staged / name, target), coded("cannotWrite", name));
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
    for (const auto& name : names) {
        if (!exists_quietly(game_dir / k_staging_folder / k_staged_files / name)) {
            return fail(missing_staged(name));
        }
    }
    TRY_VOID(platform::replace_file_durably(journal, added_list_text(names)),
             "cannot write the install journal");
    if (!keep_going(probe, "committed")) {
        return fail_message(std::string(k_stopped_by_probe));
    }
    TRY_VOID(move_staged(game_dir, names, probe, Pass::first));
    drop_staged_install(game_dir);
    return {};
}

Result<bool> finish_unfinished_install(const fs::path& game_dir) {
    if (!exists_quietly(game_dir / k_staging_folder)) {
        return false;
    }
    TRY(const auto journal, read_file_bytes(game_dir / k_staging_folder / k_journal_file),
        "cannot read the install journal");
    if (!journal) {
        drop_staged_install(game_dir);  // killed before its commit: the old files are whole
        return false;
    }
    TRY_VOID(move_staged(game_dir, added_list_names(*journal), {}, Pass::again));
    drop_staged_install(game_dir);
    return true;
}

}  // namespace morvathen::duskglass
