#include "core/plan/realms.hpp"

#include <algorithm>

namespace morvathen {

namespace {

bool is_visible(const RealmDef& realm, const Prefs& prefs) {
    if (realm.min_security == 0) {
        return !realm.hidden;
    }
    return prefs.signed_in_as && prefs.security && *prefs.security >= realm.min_security;
}

}  // namespace

std::vector<RealmDef> visible_realms(const LauncherFeed& feed, const Prefs& prefs) {
    std::vector<RealmDef> visible;
    std::ranges::copy_if(feed.realms, std::back_inserter(visible),
                         [&](const RealmDef& realm) { return is_visible(realm, prefs); });
    return visible.empty() ? feed.realms : visible;
}

const RealmDef& current_realm(const std::vector<RealmDef>& visible, const Prefs& prefs) {
    const auto found = std::ranges::find(visible, prefs.realm, &RealmDef::id);
    return found != visible.end() ? *found : visible.front();
}

std::optional<std::string> cache_key(const RealmDef& realm) {
    if (realm.cache_stamp.empty()) {
        return std::nullopt;
    }
    return realm.id + ":" + realm.cache_stamp;
}

}  // namespace morvathen
