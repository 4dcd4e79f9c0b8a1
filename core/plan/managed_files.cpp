#include "core/plan/managed_files.hpp"

#include <algorithm>

#include "core/basics/blocked_type.hpp"
#include "core/basics/file_name.hpp"
#include "core/basics/text.hpp"
#include "core/game_folder/game_layout.hpp"

namespace morvathen {

namespace {

// The launcher's work folder holds its own records (the mod's backups with their lists of files
// a rollback deletes, the install journal): no file from the site goes there.
bool is_in_work_folder(std::string_view normal_path) {
    return equals_ignoring_ascii_case(normal_path.substr(0, normal_path.find('/')),
                                      k_work_folder_name);
}

}  // namespace

bool is_allowed(const ManagedFile& file, std::string_view site_base) {
    if (!site_base.starts_with("https://")) {
        return false;
    }
    const std::string url_prefix = std::string(site_base) + "/";
    const auto path = normal_relative_path(file.path);
    return path && !has_blocked_type(*path) && !is_in_work_folder(*path) &&
           file.url.starts_with(url_prefix);
}

bool is_wanted(const ManagedFile& file, std::string_view realm_id, bool mod_wanted) {
    if (file.requires_duskglass && !mod_wanted) {
        return false;
    }
    return file.realms.empty() || std::ranges::find(file.realms, realm_id) != file.realms.end();
}

}  // namespace morvathen
