#include "app/duskglass/setup_locale.hpp"

#include <algorithm>
#include <vector>

namespace morvathen::duskglass {

namespace fs = std::filesystem;

std::string setup_locale(const fs::path& game_dir) {
    std::vector<std::string> candidates;
    std::error_code error;
    for (fs::directory_iterator it(game_dir / "Data", error), end; !error && it != end;
         it.increment(error)) {
        std::error_code entry_error;
        const std::string name = it->path().filename().string();
        if (name.size() == 4 && it->is_directory(entry_error) &&
            fs::is_regular_file(it->path() / ("locale-" + name + ".MPQ"), entry_error)) {
            candidates.push_back(name);
        }
    }
    if (candidates.empty()) {
        return "enUS";
    }
    return *std::ranges::min_element(candidates);
}

}  // namespace morvathen::duskglass
