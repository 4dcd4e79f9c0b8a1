#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/prefs/prefs.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen {

// The realms this player may see: everyone's unless hidden, and those above security 0 only to
// a signed-in player of at least that security. When none is visible, all are.
std::vector<RealmDef> visible_realms(const LauncherFeed& feed, const Prefs& prefs);

// The visible realm named by the preference, else the first visible one.
const RealmDef& current_realm(const std::vector<RealmDef>& visible, const Prefs& prefs);

// "id:cacheStamp", or nothing for a realm without a stamp (its cache is emptied at every start).
std::optional<std::string> cache_key(const RealmDef& realm);

}  // namespace morvathen
