#include "core/duskglass/mod_section.hpp"

#include "core/basics/any_case_path.hpp"
#include "core/basics/text.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/settings_text.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen::duskglass {

bool is_mod_section(std::string_view name) {
    return equal_ignoring_case(name, k_mod_section);
}

std::map<std::string, std::string> mod_section_values(std::string_view text) {
    std::map<std::string, std::string> values;
    bool inside = false;
    for (const auto line : lines(text)) {
        const SettingsLine classified = classify_line(line);
        if (classified.kind == SettingsLine::Kind::header) {
            inside = is_mod_section(classified.name);
        } else if (inside && classified.kind == SettingsLine::Kind::key) {
            values.insert_or_assign(std::string(classified.key), std::string(classified.value));
        }
    }
    return values;
}

Result<std::map<std::string, std::string>> read_mod_section(const std::filesystem::path& game_dir) {
    TRY(const std::string text, read_file_bytes(path_any_case(game_dir, k_settings_file)),
        "cannot read " + std::string(k_settings_file));
    return mod_section_values(text);
}

}  // namespace morvathen::duskglass
