#include "core/diagnostics/spots.hpp"

#include <algorithm>
#include <charconv>

#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/text.hpp"
#include "core/basics/utf8.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_section_mark = "[spot ";

// The value of the first line "key = value" of the section, trimmed.
std::optional<std::string_view> find_value(std::string_view section, std::string_view key) {
    for (const auto line : lines(section)) {
        if (line.starts_with(key) && line.substr(key.size()).starts_with(" = ")) {
            return trim_ascii(line.substr(key.size() + 3));
        }
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> parse_integer(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parse_decimal(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string without_carriage_returns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::optional<Spot> parse_section(std::string_view piece) {
    const auto close = piece.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = parse_integer<std::uint32_t>(trim_ascii(piece.substr(0, close)));
    const std::string full = std::string(k_section_mark) + std::string(piece);
    const auto saved = find_value(full, "saved");
    if (!number || !saved) {
        return std::nullopt;
    }
    Spot spot;
    spot.number = *number;
    spot.saved = std::string(*saved);
    if (const auto map = find_value(full, "map")) {
        spot.map = parse_integer<std::int32_t>(*map).value_or(-1);
    }
    if (const auto game_time = find_value(full, "game time")) {
        spot.game_time = std::string(game_time->substr(0, game_time->find(' ')));
    }
    if (const auto weather = find_value(full, "weather")) {
        spot.weather = std::string(*weather);
    }
    if (const auto indoors = find_value(full, "indoors")) {
        const auto value = parse_decimal(*indoors);
        spot.indoors = value && *value >= 0.5;
    }
    if (const auto settings = find_value(full, "settings"); settings && *settings != "not saved") {
        std::string path(*settings);
        std::replace(path.begin(), path.end(), '\\', '/');
        spot.settings_file = std::move(path);
    }
    spot.text = without_carriage_returns(full);
    return spot;
}

}  // namespace

Json write_record(const Spot& spot) {
    Json json = Json::object();
    json["number"] = spot.number;
    json["saved"] = spot.saved;
    json["map"] = spot.map;
    json["gameTime"] = spot.game_time;
    json["weather"] = spot.weather;
    json["indoors"] = spot.indoors;
    json["settingsFile"] = write_value(spot.settings_file);
    json["text"] = spot.text;
    json["screenshot"] = write_value(spot.screenshot);
    json["sent"] = write_value(spot.sent);
    return json;
}

std::vector<Spot> parse_spots(std::string_view text) {
    std::vector<Spot> spots;
    auto at = text.find(k_section_mark);
    while (at != std::string_view::npos) {
        const auto start = at + k_section_mark.size();
        const auto next = text.find(k_section_mark, start);
        const auto piece = text.substr(start, next == std::string_view::npos ? next : next - start);
        if (auto spot = parse_section(piece)) {
            spots.push_back(std::move(*spot));
        }
        at = next;
    }
    // std::string compares bytes as unsigned values, and a longer text after its own prefix.
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        if (a.saved != b.saved) {
            return a.saved > b.saved;
        }
        return a.number > b.number;
    });
    return spots;
}

std::vector<Spot> read_spots(const std::filesystem::path& game_dir) {
    const auto bytes = read_whole_file(path_any_case(game_dir, k_spots_file_name));
    if (!bytes) {
        return {};
    }
    return parse_spots(to_valid_utf8(*bytes));
}

std::optional<Spot> find_spot(const std::filesystem::path& game_dir, std::uint32_t number,
                              std::string_view saved) {
    for (auto& spot : read_spots(game_dir)) {
        if (spot.number == number && spot.saved == saved) {
            return std::move(spot);
        }
    }
    return std::nullopt;
}

}  // namespace morvathen
