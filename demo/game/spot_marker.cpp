#include "demo/game/spot_marker.hpp"

#include <fstream>
#include <iterator>

namespace morvathen::demo {

namespace {

namespace fs = std::filesystem;

std::string local_time(std::time_t now, const char* format) {
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned count_spots(const std::string& text) {
    unsigned count = 0;
    for (auto at = text.find("[spot "); at != std::string::npos; at = text.find("[spot ", at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

bool can_mark_spot(const fs::path& game_dir) {
    std::error_code error;
    return fs::is_regular_file(game_dir / "MistShade.ini", error);
}

std::optional<unsigned> mark_spot(const fs::path& game_dir, std::time_t now) {
    if (!can_mark_spot(game_dir)) {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path spots = game_dir / "MistShade-spots.txt";
    const unsigned number = count_spots(file_text(spots)) + 1;
    const std::string copy = "MistShade-spots\\spot-" + std::to_string(number) + ".ini";
    fs::create_directories(game_dir / "MistShade-spots", error);
    const bool copied = !error && fs::copy_file(game_dir / "MistShade.ini",
                                                game_dir / "MistShade-spots" /
                                                    ("spot-" + std::to_string(number) + ".ini"),
                                                fs::copy_options::overwrite_existing, error);
    std::ofstream(spots, std::ios::binary | std::ios::app)
        << "[spot " << number << "]\r\n"
        << "saved = " << local_time(now, "%Y-%m-%d %H:%M:%S") << "\r\n"
        << "map = 0\r\n"
        << "position = -8913.2 554.6 93.9\r\n"
        << "game time = " << local_time(now, "%H:%M") << " (demo)\r\n"
        << "weather = rain 0.65\r\n"
        << "indoors = 0\r\n"
        << "settings = " << (copied ? copy : std::string("not saved")) << "\r\n\r\n";
    return number;
}

std::string screenshot_name(std::time_t now) {
    return "WoWScrnShot_" + local_time(now, "%m%d%y_%H%M%S") + ".png";
}

}  // namespace morvathen::demo
