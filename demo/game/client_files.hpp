#pragma once

#include <filesystem>
#include <string>

namespace morvathen::demo {

// What the game reads at start from the files the launcher wrote.
struct ClientFiles {
    std::string realmlist;  // from Data/<locale>/realmlist.wtf
    std::string realm_name;
    std::string account_name;
    std::string locale;
};

ClientFiles read_client_files(const std::filesystem::path& game_dir);

}  // namespace morvathen::demo
