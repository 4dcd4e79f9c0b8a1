#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvathen::duskglass {

// What an update's backup holds: `backup` are the names the install replaces (every install
// name already in the game folder, plus both settings files where they exist), sorted by byte
// order without duplicates; `added` are the install names not among them, in install order,
// which go to the backup's `added.txt`.
struct BackupLists {
    std::vector<std::string> backup;
    std::vector<std::string> added;
};

using ExistsInGame = std::function<bool(std::string_view relative_name)>;

BackupLists backup_lists(const std::vector<std::string>& install_names, const ExistsInGame& exists);

}  // namespace morvathen::duskglass
