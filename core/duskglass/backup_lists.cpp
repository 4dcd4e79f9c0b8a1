#include "core/duskglass/backup_lists.hpp"

#include <algorithm>

#include "core/duskglass/mod_paths.hpp"

namespace morvathen::duskglass {

BackupLists backup_lists(const std::vector<std::string>& install_names,
                         const ExistsInGame& exists) {
    BackupLists lists;
    for (const auto& name : install_names) {
        if (exists(name)) {
            lists.backup.push_back(name);
        }
    }
    for (const auto settings : {k_settings_file, k_regions_file}) {
        if (exists(settings)) {
            lists.backup.emplace_back(settings);
        }
    }
    std::ranges::sort(lists.backup);
    const auto duplicates = std::ranges::unique(lists.backup);
    lists.backup.erase(duplicates.begin(), duplicates.end());
    for (const auto& name : install_names) {
        if (!std::ranges::binary_search(lists.backup, name)) {
            lists.added.push_back(name);
        }
    }
    return lists;
}

}  // namespace morvathen::duskglass
