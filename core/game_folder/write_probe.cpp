#include "core/game_folder/write_probe.hpp"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "core/game_folder/game_layout.hpp"

namespace morvathen {

namespace {

namespace fs = std::filesystem;

// A name nothing else uses: never one of the player's files, never another check's probe.
std::string probe_name() {
    static constexpr char k_digits[] = "0123456789abcdef";
    std::random_device random;
    std::string name = ".morvathen-write-check-";
    for (int i = 0; i < 16; ++i) {
        name += k_digits[random() % 16];
    }
    return name;
}

bool can_write_in(const fs::path& folder) {
    std::error_code error;
    fs::path probe;
    // A random name is never there already; looking first costs nothing.
    do {
        probe = folder / probe_name();
    } while (fs::exists(probe, error));
    {
        std::ofstream file(probe, std::ios::binary);
        if (!file) {
            return false;
        }
    }
    fs::remove(probe, error);
    return true;
}

}  // namespace

bool can_write_in_game_folder(const fs::path& game) {
    if (!can_write_in(game)) {
        return false;
    }
    std::error_code error;
    const fs::path work = work_folder(game);
    return !fs::is_directory(work, error) || can_write_in(work);
}

}  // namespace morvathen
