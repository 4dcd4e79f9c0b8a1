#include "app/duskglass/uninstall.hpp"

#include "app/duskglass/staged_install.hpp"
#include "app/platform/files.hpp"
#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/uninstall_list.hpp"

namespace morvathen::duskglass {

namespace fs = std::filesystem;

namespace {

bool is_there(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));  // a broken link is there too
}

}  // namespace

Result<> uninstall_files(const fs::path& game_dir) {
    const fs::path journal = game_dir / k_uninstall_journal;
    TRY_VOID(platform::replace_file_durably(journal, "uninstall\n"),
             "cannot write the uninstall journal");
    // An unfinished install must not come back at the next start.
    drop_staged_install(game_dir);
    bool deleted_any = false;
    for (const std::string_view name : k_uninstall_files) {
        const fs::path path = path_any_case(game_dir, name);
        if (!is_there(path)) {
            continue;
        }
        std::error_code error;
        fs::remove(path, error);  // not remove_all: a folder of that name is no file of the mod
        if (error) {
            if (!deleted_any) {
                (void)platform::remove_durably(journal);  // the mod is whole: nothing to finish
            }
            return fail(Error::system(error, "cannot delete " + path.string())
                            .coded_context("cannotWrite", std::string(name)));
        }
        deleted_any = true;
    }
    TRY_VOID(platform::flush_folder(game_dir));
    for (const std::string_view folder : k_uninstall_folders) {
        (void)platform::remove_durably(path_any_case(game_dir, folder));
    }
    for (const std::string_view file : k_uninstall_state_files) {
        (void)platform::remove_durably(game_dir / file);
    }
    (void)platform::remove_durably(game_dir / k_backup_root);
    return platform::remove_durably(journal);
}

Result<bool> finish_unfinished_uninstall(const fs::path& game_dir) {
    if (!exists_quietly(game_dir / k_uninstall_journal)) {
        return false;
    }
    TRY_VOID(uninstall_files(game_dir));
    return true;
}

}  // namespace morvathen::duskglass
