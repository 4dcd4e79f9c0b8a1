#include "app/duskglass/rollback.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "app/duskglass/staged_install.hpp"
#include "app/duskglass/unfinished_changes.hpp"
#include "app/duskglass/uninstall.hpp"
#include "app/platform/files.hpp"
#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/file_name.hpp"
#include "core/duskglass/added_list.hpp"
#include "core/duskglass/backups.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen::duskglass {

namespace fs = std::filesystem;

namespace {

// Deletes what the rolled-back install created, then the list itself. A missing or unreadable
// list is no error.
Result<> remove_added(const fs::path& game_dir, const fs::path& backup) {
    const fs::path list = backup / k_added_list;
    const auto text = read_file_bytes(list);
    if (!text) {
        return {};
    }
    for (const auto& name : added_list_names(*text)) {
        const fs::path path = path_any_case(game_dir, name);
        if (!is_folder_quietly(path)) {
            (void)platform::remove_durably(path);
        }
    }
    return platform::remove_durably(list);
}

// Each restored file replaces the installed one whole and is on the disk before the backup goes.
Result<> restore_files(const fs::path& game_dir, const fs::path& backup) {
    for (const auto& name : files_below(backup)) {
        TRY_VOID(platform::copy_file_durably(backup / name, path_any_case(game_dir, name)),
                 "cannot copy " + name);
    }
    return {};
}

Result<> write_version(const fs::path& path, const ModVersion& version) {
    return with_context(platform::replace_file_durably(path, mod_version_text(version)),
                        "cannot write " + path.filename().string());
}

// What a rollback restores: the backup, its version, and the version it rolls back from.
struct Rollback {
    fs::path backup;
    ModVersion restored;
    ModVersion held;
};

std::string journal_text(const Rollback& rollback) {
    return rollback.backup.filename().string() + "\n" + mod_version_text(rollback.held) + "\n";
}

// The rollback a journal names; nothing when it does not read as one of ours (a backup name
// that is one plain file name, and a version).
std::optional<Rollback> read_journal(const fs::path& game_dir, std::string_view text) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = text.substr(0, end);
    auto held_text = text.substr(end + 1);
    if (held_text.ends_with('\n')) {
        held_text.remove_suffix(1);
    }
    const auto held = parse_mod_version(held_text);
    if (!is_plain_file_name(name) || !held) {
        return std::nullopt;
    }
    return Rollback{game_dir / k_backup_root / name, backup_version_from_name(name), *held};
}

// Every step can run again after a cut: the added files go, the backed-up ones are copied back,
// the versions are written, and the backup goes last.
Result<> restore(const fs::path& game_dir, const Rollback& rollback) {
    TRY_VOID(remove_added(game_dir, rollback.backup));
    TRY_VOID(restore_files(game_dir, rollback.backup));
    TRY_VOID(write_version(game_dir / k_version_file, rollback.restored));
    TRY_VOID(write_version(game_dir / k_hold_file, rollback.held));
    return platform::remove_durably(rollback.backup);
}

}  // namespace

Result<bool> finish_unfinished_rollback(const fs::path& game_dir) {
    const fs::path journal = game_dir / k_rollback_journal;
    // Nothing when there is no journal.
    TRY(const auto text, morvathen::read_file_bytes(journal), "cannot read the rollback journal");
    if (!text) {
        return false;
    }
    // A journal whose backup is gone was cut after its last step.
    if (const auto rollback = read_journal(game_dir, *text);
        rollback && is_folder_quietly(rollback->backup)) {
        TRY_VOID(restore(game_dir, *rollback));
    }
    TRY_VOID(platform::remove_durably(journal));
    return true;
}

Result<ModVersion> rollback_files(const fs::path& game_dir) {
    TRY_VOID(finish_unfinished_changes(game_dir));
    const auto installed = installed_version(game_dir);
    if (!installed) {
        return fail_coded("notInstalled");
    }
    const auto backup = newest_backup(game_dir / k_backup_root);
    if (!backup) {
        return fail_coded("noBackup");
    }
    const Rollback rollback{*backup, backup_version_from_name(backup->filename().string()),
                            *installed};
    const fs::path journal = game_dir / k_rollback_journal;
    TRY_VOID(platform::replace_file_durably(journal, journal_text(rollback)),
             "cannot write the rollback journal");
    TRY_VOID(restore(game_dir, rollback));
    TRY_VOID(platform::remove_durably(journal));
    return rollback.restored;
}

}  // namespace morvathen::duskglass
