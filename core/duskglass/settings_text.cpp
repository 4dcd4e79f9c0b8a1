#include "core/duskglass/settings_text.hpp"
#include "core/basics/text.hpp"

namespace morvathen::duskglass {

namespace {

bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view trim_white(std::string_view text) {
    while (!text.empty() && is_white(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_white(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

SettingsLine classify_line(std::string_view line) {
    const std::string_view trimmed = trim_white(line);
    SettingsLine result;
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        result.kind = SettingsLine::Kind::header;
        result.name = trim_white(trimmed.substr(1, trimmed.size() - 2));
        return result;
    }
    if (trimmed.starts_with(';')) {
        return result;
    }
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return result;
    }
    result.kind = SettingsLine::Kind::key;
    result.key = trim_white(trimmed.substr(0, equals));
    result.value = trim_white(trimmed.substr(equals + 1));
    return result;
}

const std::string* ParsedSettings::find(const SettingKey& key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

ParsedSettings parse_settings(std::string_view text) {
    ParsedSettings parsed;
    std::string section;
    for (const auto line : lines(text)) {
        const SettingsLine classified = classify_line(line);
        if (classified.kind == SettingsLine::Kind::header) {
            section = std::string(classified.name);
        } else if (classified.kind == SettingsLine::Kind::key) {
            SettingKey key{section, std::string(classified.key)};
            const bool first =
                parsed.values.insert_or_assign(key, std::string(classified.value)).second;
            if (first) {
                parsed.order.push_back(std::move(key));
            }
        }
    }
    return parsed;
}

}  // namespace morvathen::duskglass
