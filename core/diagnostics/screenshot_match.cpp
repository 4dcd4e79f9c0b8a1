#include "core/diagnostics/screenshot_match.hpp"

#include <chrono>

#include "core/basics/any_case_path.hpp"
#include "core/basics/file_name.hpp"
#include "core/basics/text.hpp"

namespace morvathen {

bool is_screenshot_name(std::string_view file_name) {
    const std::string lower = ascii_lower(file_name);
    return lower.ends_with(".jpg") || lower.ends_with(".png");
}

std::optional<std::int64_t> last_write_seconds(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    const auto written = entry.last_write_time(error);
    if (error) {
        return std::nullopt;
    }
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::floor<std::chrono::seconds>(system).time_since_epoch().count();
}

std::optional<std::filesystem::path> find_screenshot(const std::filesystem::path& game_dir,
                                                     std::string_view saved,
                                                     const LocalTimeRules& rules) {
    const auto spot_time = saved_time_instant(saved, rules);
    if (!spot_time) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::directory_iterator listing(entry_any_case(game_dir, "Screenshots"), error);
    if (error) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> best;
    std::int64_t best_distance = k_screenshot_window_seconds + 1;
    for (const std::filesystem::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) {
            break;
        }
        const auto& entry = *listing;
        // The name goes to the page and back: only one that every system reads alike.
        const std::string name = entry.path().filename().string();
        if (!is_plain_file_name(name) || !is_screenshot_name(name)) {
            continue;
        }
        const auto written = last_write_seconds(entry);
        if (!written || *written < 0) {
            continue;
        }
        const std::int64_t distance =
            *written > *spot_time ? *written - *spot_time : *spot_time - *written;
        if (distance < best_distance) {
            best_distance = distance;
            best = entry.path();
        }
    }
    return best;
}

std::string screenshot_image_type(const std::filesystem::path& picture) {
    return ascii_lower(picture.extension().string()) == ".png" ? "png" : "jpeg";
}

}  // namespace morvathen
