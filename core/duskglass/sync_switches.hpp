#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "core/basics/error.hpp"
#include "core/duskglass/set_values.hpp"
#include "core/prefs/prefs.hpp"

namespace morvathen::duskglass {

enum class FirstInstall { no, yes };

using SavePrefs = std::function<Result<>(const Prefs&)>;

// "Enable" 1 and "PlainGame" 0 when the player wants the mod, else 1.
SettingPairs switch_values(const Prefs& prefs);

// The switches to write at once when the preferences change from `before` to `after`: none
// unless the player's choice of the mod changed and the mod is installed in `game_dir` (an
// install writes them itself). Written at once, the choice reaches a running game too.
std::optional<SettingPairs> switches_for_change(const std::filesystem::path& game_dir,
                                                const Prefs& before, const Prefs& after);

// Run by the synchronisation job once every step has succeeded. When the mod is installed it
// writes "Enable" 1 and "PlainGame" (0 when the player wants the mod, else 1); after a first
// install it also applies the pending preset and clears it through `save` (whose failure fails).
// `MistShade.ini` is replaced through `replace`.
Result<> write_switches_after_sync(const std::filesystem::path& game_dir, const Prefs& prefs,
                                   FirstInstall first_install, const SavePrefs& save,
                                   const ReplaceFile& replace);

}  // namespace morvathen::duskglass
