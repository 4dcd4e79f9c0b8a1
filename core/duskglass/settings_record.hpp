#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "core/basics/error.hpp"
#include "core/basics/json.hpp"
#include "core/duskglass/set_values.hpp"

namespace morvathen::duskglass {

// The answer of `read_settings`: `schema`, `presets`, `values` (the `MistShade` section) and
// `path` (of `MistShade.ini`). Fails "noGame" without a game folder, "notInstalled" without the
// mod, or with the reason `MistShade.ini` cannot be read.
Result<Json> read_settings(const std::optional<std::filesystem::path>& game_dir);

// The pairs of `write_settings`' `values` object, sorted by key; a value that is not a text
// fails naming its key.
Result<SettingPairs> settings_pairs_of(const Json& values);

// How `write_settings` sets the pairs: answers those still waiting to be set (shown in the
// answer as set).
using SetSettings = std::function<Result<SettingPairs>(const std::filesystem::path& game_dir,
                                                       const SettingPairs& pairs)>;

// Sets the values in `MistShade.ini` (which must exist) through `set`, then answers as
// read_settings with the values still waiting shown in place.
Result<Json> write_settings(const std::optional<std::filesystem::path>& game_dir,
                            const Json& values, const SetSettings& set);

}  // namespace morvathen::duskglass
