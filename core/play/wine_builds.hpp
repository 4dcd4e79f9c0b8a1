#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/json.hpp"
#include "core/play/game_runner.hpp"

namespace morvathen {

// A Wine that can start the game: the system's own, or a Wine or Proton build that a Linux game
// manager keeps under the player's home.
struct WineBuild {
    std::string kind;  // "system", "wine" or "proton"
    std::string name;  // the build's folder name; the program's path for the system's Wine
    std::filesystem::path program;

    bool operator==(const WineBuild&) const = default;
};

// The system's Wine first (the one the game starts with when no runner is chosen), then the
// builds found in the game managers' usual folders, each named by its folder and found by its
// `wine` program; one entry per program, however many links lead to it.
std::vector<WineBuild> find_wine_builds(const std::filesystem::path& home,
                                        std::string_view path_variable,
                                        const ProgramExists& exists);

Json write_record(const WineBuild& build);

}  // namespace morvathen
