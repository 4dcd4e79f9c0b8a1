#include "core/play/game_process.hpp"

#include <algorithm>
#include <cctype>

#include "core/game_folder/game_layout.hpp"

namespace morvathen {

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool counts_as_game(std::string_view name, const std::optional<std::filesystem::path>& executable,
                    const std::optional<std::string>& game_dir) {
    if (!equal_ignoring_case(name, k_game_program_name)) {
        return false;
    }
    if (!game_dir || !executable || !executable->has_parent_path() ||
        executable->parent_path() == *executable) {
        return true;
    }
    return equal_ignoring_case(executable->parent_path().string(), *game_dir);
}

}  // namespace morvathen
