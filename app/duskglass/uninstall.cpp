#include "app/duskglass/uninstall.hpp"

#include "app/duskglass/staged_install.hpp"
#include "core/basics/any_case_path.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/uninstall_list.hpp"

namespace morvathen::duskglass {

namespace fs = std::filesystem;

Result<> uninstall_files(const fs::path& game_dir) {
    // An unfinished install must not come back at the next start.
    drop_staged_install(game_dir);
    for (const std::string_view name : k_uninstall_files) {
        const fs::path path = path_any_case(game_dir, name);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(path, error))) {
            continue;
        }
        fs::remove(path, error);
        if (error) {
            return fail_coded("cannotWrite", std::string(name));
        }
    }
    std::error_code ignored;
    for (const std::string_view folder : k_uninstall_folders) {
        fs::remove_all(path_any_case(game_dir, folder), ignored);
    }
    for (const std::string_view file : k_uninstall_state_files) {
        fs::remove(game_dir / file, ignored);
    }
    fs::remove_all(game_dir / k_backup_root, ignored);
    return {};
}

}  // namespace morvathen::duskglass
