#include "core/duskglass/set_values.hpp"

#include <optional>

#include "core/basics/any_case_path.hpp"
#include "core/basics/json.hpp"
#include "core/basics/text.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/mod_section.hpp"
#include "core/duskglass/settings_text.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen::duskglass {

namespace {

// The last pair naming `key`: when a key is given twice, its later value wins.
std::optional<std::size_t> last_pair_for(const SettingPairs& pairs, std::string_view key) {
    for (std::size_t i = pairs.size(); i-- > 0;) {
        if (equal_ignoring_case(pairs[i].first, key)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string set_values_in_text(std::string_view text, const SettingPairs& pairs) {
    std::vector<std::string> lines;
    for (const auto line : morvathen::lines(text)) {
        lines.emplace_back(line);
    }
    std::vector<bool> written(pairs.size(), false);
    std::optional<std::size_t> last_in_section;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SettingsLine line = classify_line(lines[i]);
        if (line.kind == SettingsLine::Kind::header) {
            inside = is_mod_section(line.name);
        } else if (inside && line.kind == SettingsLine::Kind::key) {
            if (const auto given = last_pair_for(pairs, line.key)) {
                std::string replaced = std::string(line.key) + "=" + pairs[*given].second;
                for (std::size_t j = 0; j < pairs.size(); ++j) {
                    written[j] = written[j] || equal_ignoring_case(pairs[j].first, line.key);
                }
                lines[i] = std::move(replaced);
            }
        }
        // The header counts, so an empty section at the end of the file is filled, not doubled.
        if (inside && !trim_white(lines[i]).empty()) {
            last_in_section = i;
        }
    }

    std::vector<std::string> added;
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        if (!written[j] && last_pair_for(pairs, pairs[j].first) == j) {
            added.push_back(pairs[j].first + "=" + pairs[j].second);
        }
    }
    if (last_in_section) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*last_in_section + 1),
                     added.begin(), added.end());
    } else {
        lines.push_back("[" + std::string(k_mod_section) + "]");
        lines.insert(lines.end(), added.begin(), added.end());
    }
    return join_lines(lines);
}

Result<> check_setting_pairs(const SettingPairs& pairs) {
    // Each pair must stay one setting line of the mod's section.
    for (const auto& [key, value] : pairs) {
        if (key.empty() || !stays_on_one_line(key, "\"=[") || !stays_on_one_line(value, "\"=[")) {
            return fail_message("setting " + dump_compact(Json(key)) +
                                ": line breaks, quotes, \"=\" and \"[\" are not allowed");
        }
    }
    return {};
}

Result<> set_values(const std::filesystem::path& game_dir, const SettingPairs& pairs,
                    const ReplaceFile& replace) {
    TRY_VOID(check_setting_pairs(pairs));
    const auto path = path_any_case(game_dir, k_settings_file);
    TRY(const std::string text, read_file_bytes(path),
        "cannot read " + std::string(k_settings_file));
    const std::string updated = set_values_in_text(text, pairs);
    if (updated == text) {
        return {};
    }
    TRY_VOID(replace(path, updated), "cannot write " + std::string(k_settings_file));
    return {};
}

}  // namespace morvathen::duskglass
