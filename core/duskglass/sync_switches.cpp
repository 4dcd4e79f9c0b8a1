#include "core/duskglass/sync_switches.hpp"

#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/preset_values.hpp"

namespace morvathen::duskglass {

SettingPairs switch_values(const Prefs& prefs) {
    return {{"Enable", "1"}, {"PlainGame", prefs.duskglass ? "0" : "1"}};
}

std::optional<SettingPairs> switches_for_change(const std::filesystem::path& game_dir,
                                                const Prefs& before, const Prefs& after) {
    if (before.duskglass == after.duskglass || !installed_version(game_dir)) {
        return std::nullopt;
    }
    return switch_values(after);
}

Result<> write_switches_after_sync(const std::filesystem::path& game_dir, const Prefs& prefs,
                                   FirstInstall first_install, const SavePrefs& save,
                                   const ReplaceFile& replace) {
    if (!installed_version(game_dir)) {
        return {};
    }
    SettingPairs pairs = switch_values(prefs);
    if (first_install == FirstInstall::yes) {
        if (prefs.pending_preset) {
            auto preset = preset_values(game_dir, *prefs.pending_preset);
            pairs.insert(pairs.end(), preset.begin(), preset.end());
        }
        Prefs cleared = prefs;
        cleared.pending_preset.reset();
        TRY_VOID(save(cleared));
    }
    return set_values(game_dir, pairs, replace);
}

}  // namespace morvathen::duskglass
