#include "app/duskglass/rollback.hpp"

#include "app/duskglass/staged_install.hpp"
#include "app/platform/files.hpp"
#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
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
        TRY_VOID(
            with_context(platform::copy_file_durably(backup / name, path_any_case(game_dir, name)),
                         "cannot copy " + name));
    }
    return {};
}

Result<> write_version(const fs::path& path, const ModVersion& version) {
    return with_context(platform::replace_file_durably(path, mod_version_text(version)),
                        "cannot write " + path.filename().string());
}

}  // namespace

Result<ModVersion> rollback_files(const fs::path& game_dir) {
    TRY_VOID(finish_unfinished_install(game_dir));
    const auto installed = installed_version(game_dir);
    if (!installed) {
        return fail_coded("notInstalled");
    }
    const auto backup = newest_backup(game_dir / k_backup_root);
    if (!backup) {
        return fail_coded("noBackup");
    }
    const ModVersion restored = backup_version_from_name(backup->filename().string());

    TRY_VOID(remove_added(game_dir, *backup));
    TRY_VOID(restore_files(game_dir, *backup));
    TRY_VOID(write_version(game_dir / k_version_file, restored));
    TRY_VOID(write_version(game_dir / k_hold_file, *installed));

    TRY_VOID(platform::remove_durably(*backup));
    return restored;
}

}  // namespace morvathen::duskglass
