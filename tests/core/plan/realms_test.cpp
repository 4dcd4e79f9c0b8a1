#include "core/plan/realms.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

RealmDef realm(std::string id, bool hidden, std::uint8_t min_security) {
    RealmDef def;
    def.id = std::move(id);
    def.hidden = hidden;
    def.min_security = min_security;
    return def;
}

std::vector<std::string> ids(const std::vector<RealmDef>& realms) {
    std::vector<std::string> out;
    for (const auto& def : realms) {
        out.push_back(def.id);
    }
    return out;
}

TEST(RealmVisibility, FollowsSecurityAndHidden) {
    LauncherFeed feed;
    feed.realms = {realm("open", false, 0), realm("hidden", true, 0), realm("staff", false, 2),
                   realm("staffHidden", true, 2)};
    struct Case {
        const char* name;
        std::optional<std::string> signed_in_as;
        std::optional<std::uint8_t> security;
        std::vector<std::string> visible;
    };
    const std::vector<Case> cases = {
        {"signed out", std::nullopt, std::nullopt, {"open"}},
        {"signed out with a stale security", std::nullopt, 9, {"open"}},
        {"signed in without security", "ann", std::nullopt, {"open"}},
        {"signed in below", "ann", 1, {"open"}},
        {"signed in at the level sees hidden ones too", "ann", 2, {"open", "staff", "staffHidden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs prefs;
        prefs.signed_in_as = c.signed_in_as;
        prefs.security = c.security;
        EXPECT_EQ(ids(visible_realms(feed, prefs)), c.visible);
    }
}

TEST(RealmVisibility, AllCountWhenNoneIsVisible) {
    LauncherFeed feed;
    feed.realms = {realm("a", true, 0), realm("b", false, 3)};
    EXPECT_EQ(ids(visible_realms(feed, Prefs{})), (std::vector<std::string>{"a", "b"}));
}

TEST(CurrentRealm, IsThePreferredVisibleOneElseTheFirst) {
    const std::vector<RealmDef> visible = {realm("a", false, 0), realm("b", false, 0)};
    Prefs prefs;
    prefs.realm = "b";
    EXPECT_EQ(current_realm(visible, prefs).id, "b");
    prefs.realm = "gone";
    EXPECT_EQ(current_realm(visible, prefs).id, "a");
}

TEST(RealmCacheKey, StampedRealmsOnly) {
    RealmDef stamped{.id = "morvathen", .name = "Morvathen"};
    EXPECT_EQ(cache_key(stamped), std::nullopt);
    stamped.cache_stamp = "3";
    EXPECT_EQ(cache_key(stamped), "morvathen:3");
}

}  // namespace
}  // namespace morvathen
