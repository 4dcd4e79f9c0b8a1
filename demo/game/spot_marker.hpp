#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace morvathen::demo {

// What the mod's spot key does, for the demo: appends a spot to `MistShade-spots.txt` with the
// time `now` and a copy of the settings in force. Only with the mod installed (its settings file
// present), as only the mod has the key. Answers the spot's number, or none.
std::optional<unsigned> mark_spot(const std::filesystem::path& game_dir, std::time_t now);

// Whether the spot key does anything: the mod's settings file is there.
bool can_mark_spot(const std::filesystem::path& game_dir);

// The name the client gives a screenshot taken at `now`, in its `Screenshots` folder.
std::string screenshot_name(std::time_t now);

}  // namespace morvathen::demo
