#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/durable_writes.hpp"
#include "core/basics/error.hpp"

namespace morvathen {

// `Data/<locale>/realmlist.wtf` of a game folder; each name in the spelling that is there (any
// letter case), so that a write replaces the client's own file.
std::filesystem::path realmlist_path(const std::filesystem::path& game, std::string_view locale);
// `WTF/Config.wtf` of a game folder, likewise.
std::filesystem::path config_path(const std::filesystem::path& game);

// True when the client already points at `realmlist` and remembers `realm_name` as its realm,
// so no "realmlist" step is needed. Unreadable files count as not set.
bool is_realm_set(const std::filesystem::path& game, std::string_view locale,
                  std::string_view realmlist, std::string_view realm_name);

// Points realmlist.wtf at `realmlist` and Config.wtf at the realm (and at `realmlist` where it
// already names one), each through `replace`. Files whose text would not change are not written.
Result<> write_realm_files(const std::filesystem::path& game, std::string_view locale,
                           std::string_view realmlist, std::string_view realm_name,
                           const ReplaceFile& replace);

// Puts the account name into Config.wtf through `replace`; nothing, or only white space, writes
// nothing.
Result<> write_account_name(const std::filesystem::path& game,
                            const std::optional<std::string>& name, const ReplaceFile& replace);

// Removes the client's Cache folder; true when it is gone afterwards.
bool clear_cache(const std::filesystem::path& game);

}  // namespace morvathen
