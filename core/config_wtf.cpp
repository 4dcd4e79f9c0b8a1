#include "core/config_wtf.hpp"

#include "core/text.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_set = "SET ";

bool same_key(std::string_view a, std::string_view b) {
    return ascii_lower(a) == ascii_lower(b);
}

// The part of a setting line after its key and the space behind it.
std::optional<std::string_view> setting_rest(std::string_view line) {
    line = trim_ascii(line);
    if (!line.starts_with(k_set)) {
        return std::nullopt;
    }
    line.remove_prefix(k_set.size());
    const auto space = line.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(space + 1);
}

}  // namespace

bool is_config_value(std::string_view value) {
    return stays_on_one_line(value, "\"");
}

std::optional<std::string> setting_key(std::string_view line) {
    line = trim_ascii(line);
    if (!line.starts_with(k_set)) {
        return std::nullopt;
    }
    line.remove_prefix(k_set.size());
    const auto space = line.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(line.substr(0, space));
}

ConfigText::ConfigText(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        m_lines.emplace_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

std::optional<std::string> ConfigText::value(std::string_view key) const {
    for (const auto& line : m_lines) {
        const auto found = setting_key(line);
        if (found && same_key(*found, key)) {
            return std::string(strip_quotes(trim_ascii(*setting_rest(line))));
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
