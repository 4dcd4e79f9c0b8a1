#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvathen::duskglass {

// The settings files' notion of white space (ASCII), trimmed from both ends.
std::string_view trim_white(std::string_view text);

// Equality of two names ignoring ASCII letter case.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Lines joined with CR LF and ended with CR LF, as every rewritten settings file is.
std::string join_lines(const std::vector<std::string>& lines);

// One line of a settings file, classified after trimming.
struct SettingsLine {
    enum class Kind { header, key, other };
    Kind kind = Kind::other;
    std::string_view name;   // headers: the section name, trimmed (may be empty)
    std::string_view key;    // key lines: the text before the first "=", trimmed
    std::string_view value;  // key lines: the text after it, trimmed (may hold "=" itself)
};

// Headers are "[...]" of two characters or more; ";" starts a comment; a key line holds a "="
// that is not its first character; anything else carries no setting.
SettingsLine classify_line(std::string_view line);

// Section name and key, both compared exactly.
using SettingKey = std::pair<std::string, std::string>;

// The file's settings: (section, key) to value, lines before the first header in the section
// with the empty name, a later line replacing an earlier one. `order` lists every pair once, in
// the order of its first line.
struct ParsedSettings {
    std::map<SettingKey, std::string> values;
    std::vector<SettingKey> order;

    const std::string* find(const SettingKey& key) const;
};

ParsedSettings parse_settings(std::string_view text);

}  // namespace morvathen::duskglass
