#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/basics/durable_writes.hpp"
#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// Ordered (key, value) pairs to write into the `MistShade` section.
using SettingPairs = std::vector<std::pair<std::string, std::string>>;

// The text with the pairs set: a matching key line (key compared ignoring ASCII case) becomes
// the file's key, "=" and the value; the other keys go after the last non-empty line of the
// section, or under a new "[MistShade]" header at the end. Always CR LF line ends.
std::string set_values_in_text(std::string_view text, const SettingPairs& pairs);

// Sets the pairs in the game folder's `MistShade.ini`, which must exist; the file is replaced
// through `replace`, and only when its text changes.
Result<> set_values(const std::filesystem::path& game_dir, const SettingPairs& pairs,
                    const ReplaceFile& replace);

}  // namespace morvathen::duskglass
