#include "core/site/given_feed.hpp"

#include <gtest/gtest.h>

#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

constexpr std::string_view k_site = "https://play.morvathen.net";

Json good_feed() {
    return {
        {"realmlist", "logon.morvathen.net"},
        {"realms",
         {{{"id", "alpha"}, {"name", "Alpha"}, {"patches", {"patch-A.MPQ"}}, {"image", "a"}}}},
        {"patchesUrl", "https://play.morvathen.net/patches/"},
        {"duskglass", {{"stable", "https://play.morvathen.net/patches/duskglass/latest.json"}}}};
}

TEST(GivenFeed, AcceptsTheSitesFeed) {
    const auto feed = read_given_feed(dump_pretty(good_feed()), k_site);
    ASSERT_THAT(feed, test::IsOk());
    EXPECT_EQ(feed->realmlist, "logon.morvathen.net");
}

// What would reach a player's game, or stop the launcher at start, is refused at build time.
TEST(GivenFeed, RefusesFeedsThatCannotServeAPlayer) {
    struct Case {
        const char* name;
        const char* member;
        Json value;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"placeholder logon server", "realmlist", "logon.morvathen.example", "placeholder"},
        {"placeholder with a port", "realmlist", "LOGON.TEST:3724", "placeholder"},
        {"local name", "realmlist", "localhost", "placeholder"},
        {"documentation domain", "realmlist", "logon.example.com.", "placeholder"},
        {"empty logon server", "realmlist", "", "not a host name"},
        {"logon server with a space", "realmlist", "logon.morvathen.net x", "not a host name"},
        {"patches on another host", "patchesUrl", "https://cdn.other.net/patches/", "patchesUrl"},
        {"patches on a longer host name", "patchesUrl", "https://play.morvathen.net.evil/",
         "patchesUrl"},
        {"patches not a folder", "patchesUrl", "https://play.morvathen.net/patches", "patchesUrl"},
        {"release on another host",
         "duskglass",
         {{"stable", "https://other.net/l.json"}},
         "duskglass.stable"},
        {"no realms", "realms", Json::array(), "realm"},
        {"a realm of the wrong type", "realms", Json::array({5}), "realms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json feed = good_feed();
        feed[c.member] = c.value;
        const auto read = read_given_feed(dump_pretty(feed), k_site);
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().chain_text().find(c.message), std::string::npos)
            << read.error().chain_text();
    }
    EXPECT_FALSE(read_given_feed("{\"realmlist\": ", k_site));
}

}  // namespace
}  // namespace morvathen
