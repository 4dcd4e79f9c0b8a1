#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/diagnostics/local_date_time.hpp"

namespace morvathen {

// How far from a spot's time a screenshot may be written and still belong to it.
inline constexpr std::int64_t k_screenshot_window_seconds = 600;

// True for the client's picture names: ending in ".jpg" or ".png", letter case ignored.
bool is_screenshot_name(std::string_view file_name);

// The picture of the `Screenshots` folder written closest to the spot's saved time, within the
// window; among equally close ones the first listed. None when the text is not a time of this
// computer, the folder cannot be listed or no picture is close enough.
std::optional<std::filesystem::path> find_screenshot(const std::filesystem::path& game_dir,
                                                     std::string_view saved,
                                                     const LocalTimeRules& rules);

// The image type of a data address: "png" for a ".png" file (any case), "jpeg" otherwise.
std::string screenshot_image_type(const std::filesystem::path& picture);

// A file's last-write time in whole seconds since 1970-01-01 UTC (rounded down).
std::optional<std::int64_t> last_write_seconds(const std::filesystem::directory_entry& entry);

}  // namespace morvathen
