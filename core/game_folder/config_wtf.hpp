#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvathen {

// The client's `WTF/Config.wtf` as lines. Works on bytes: lines that are not valid UTF-8 pass
// through untouched.
class ConfigText {
public:
    // Splits at LF; a CR before the LF and a final empty line do not count.
    explicit ConfigText(std::string_view text);

    // The value of the first setting line with this key (ASCII case ignored).
    std::optional<std::string> value(std::string_view key) const;
    bool has_key(std::string_view key) const { return value(key).has_value(); }
    // Replaces every setting line with this key by `SET key "value"`, or appends one.
    void set(std::string_view key, std::string_view value);
    // Every line followed by CR LF.
    std::string text() const;

private:
    std::vector<std::string> m_lines;
};

// True for a value that `set` can write without ending its quotes or its line.
bool is_config_value(std::string_view value);

// The key of a setting line ("SET " at its start, once trimmed, then the key up to a space).
std::optional<std::string> setting_key(std::string_view line);

}  // namespace morvathen
