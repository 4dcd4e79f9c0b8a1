#pragma once

#include <filesystem>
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

// Sets the values in `MistShade.ini` (which must exist, replaced through `replace`), then
// answers as read_settings.
Result<Json> write_settings(const std::optional<std::filesystem::path>& game_dir,
                            const Json& values, const ReplaceFile& replace);

}  // namespace morvathen::duskglass
