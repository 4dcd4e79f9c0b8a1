#include "core/duskglass/snapshot_record.hpp"

#include "core/duskglass/backups.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/mod_section.hpp"
#include "core/duskglass/settings_text.hpp"

namespace morvathen::duskglass {

bool mod_enabled(const std::filesystem::path& game_dir) {
    const auto values = read_mod_section(game_dir);
    if (!values) {
        return false;
    }
    const auto plain = values->find("PlainGame");
    return plain == values->end() || trim_white(plain->second) != "1";
}

Json duskglass_snapshot(const std::optional<std::filesystem::path>& game_dir,
                        const std::optional<DuskglassFeed>& available) {
    Json installed = nullptr;
    bool enabled = false;
    bool held = false;
    bool backup = false;
    if (game_dir) {
        if (const auto version = installed_version(*game_dir)) {
            installed = mod_version_text(*version);
        }
        enabled = mod_enabled(*game_dir);
        held = hold_version(*game_dir).has_value();
        backup = newest_backup(*game_dir / k_backup_root).has_value();
    }
    return Json{{"installed", std::move(installed)},
                {"available", write_value(available)},
                {"enabled", enabled},
                {"held", held},
                {"backup", backup}};
}

}  // namespace morvathen::duskglass
