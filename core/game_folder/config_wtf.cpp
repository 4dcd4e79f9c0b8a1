#include "core/game_folder/config_wtf.hpp"

#include "core/basics/text.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_set = "SET ";

bool same_key(std::string_view a, std::string_view b) {
    return ascii_lower(a) == ascii_lower(b);
}

struct Setting {
    std::string_view key;
    std::string_view rest;  // what follows the key and the space behind it
};

// A line "SET key rest", white space around it ignored.
std::optional<Setting> parse_setting(std::string_view line) {
    line = trim_ascii(line);
    if (!line.starts_with(k_set)) {
        return std::nullopt;
    }
    line.remove_prefix(k_set.size());
    const auto space = line.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    return Setting{.key = line.substr(0, space), .rest = line.substr(space + 1)};
}

}  // namespace

bool is_config_value(std::string_view value) {
    return stays_on_one_line(value, "\"");
}

std::optional<std::string> setting_key(std::string_view line) {
    const auto setting = parse_setting(line);
    if (!setting) {
        return std::nullopt;
    }
    return std::string(setting->key);
}

ConfigText::ConfigText(std::string_view text) {
    for (const auto line : lines(text)) {
        m_lines.emplace_back(line);
    }
}

std::optional<std::string> ConfigText::value(std::string_view key) const {
    for (const auto& line : m_lines) {
        const auto setting = parse_setting(line);
        if (setting && same_key(setting->key, key)) {
            return std::string(strip_quotes(trim_ascii(setting->rest)));
        }
    }
    return std::nullopt;
}

void ConfigText::set(std::string_view key, std::string_view value) {
    std::string written = std::string(k_set) + std::string(key) + " \"" + std::string(value) + "\"";
    bool replaced = false;
    for (auto& line : m_lines) {
        const auto found = setting_key(line);
        if (found && same_key(*found, key)) {
            line = written;
            replaced = true;
        }
    }
    if (!replaced) {
        m_lines.push_back(std::move(written));
    }
}

std::string ConfigText::text() const {
    std::string joined;
    for (const auto& line : m_lines) {
        joined += line;
        joined += "\r\n";
    }
    return joined;
}

}  // namespace morvathen
