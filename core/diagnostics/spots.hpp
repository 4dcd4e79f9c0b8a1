#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/json.hpp"
#include "core/diagnostics/sent_reports.hpp"

namespace morvathen {

// The mod's spot file in the game folder.
inline constexpr std::string_view k_spots_file_name = "MistShade-spots.txt";

// One place the player marked in the game, as the mod recorded it.
struct Spot {
    std::uint32_t number = 0;
    std::string saved;
    std::int32_t map = -1;
    std::string game_time;
    std::string weather = "clear";
    bool indoors = false;
    std::optional<std::string> settings_file;
    std::string text;
    // Filled in for the page, never read from the file.
    std::optional<std::string> screenshot;
    std::optional<SentReport> sent;

    bool operator==(const Spot&) const = default;
};

Json write_record(const Spot& spot);

// The spot sections of the file's text, newest first (saved text, then number, descending).
// Sections without a readable number or without a saved time are left out.
std::vector<Spot> parse_spots(std::string_view text);

// The spots of the game folder's file; a missing or unreadable file has none.
std::vector<Spot> read_spots(const std::filesystem::path& game_dir);

// The spot with this number and saved text, if the file still holds it.
std::optional<Spot> find_spot(const std::filesystem::path& game_dir, std::uint32_t number,
                              std::string_view saved);

}  // namespace morvathen
