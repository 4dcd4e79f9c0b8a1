#include "core/diagnostics/report_bodies.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

LauncherFeed two_realm_feed() {
    LauncherFeed feed;
    feed.realms.push_back(RealmDef{.id = "morvathen", .name = "Morvathen"});
    feed.realms.push_back(RealmDef{.id = "ashfall", .name = "Ashfall", .hidden = true});
    return feed;
}

Json parsed(std::string_view text) {
    return parse_json(text).value();
}

TEST(SpotReportBody, MembersInOrderFromPrefsFeedAndSpot) {
    Prefs prefs;
    prefs.install_id = "abc";
    prefs.realm = "ashfall";
    prefs.account_name = "player";
    prefs.signed_in_as = "signed";
    Spot spot;
    spot.number = 2;
    spot.saved = "2026-11-06 18:09:30";
    spot.text = "[spot 2]\nsaved = 2026-11-06 18:09:30\n";
    const ReporterInfo reporter{"0.1.0", "1.4.2", "linux"};
    const auto body = spot_report_body(prefs, two_realm_feed(), reporter,
                                       {spot, "[Main]\n", "  water flickers \n", "AAAA"});
    EXPECT_EQ(dump_compact(body), dump_compact(parsed(R"({"installId":"abc",
        "accountName":"player","realm":"Ashfall","language":"","launcherVersion":"0.1.0",
        "duskglassVersion":"1.4.2","spot":{"number":2,"saved":"2026-11-06 18:09:30",
        "text":"[spot 2]\nsaved = 2026-11-06 18:09:30\n"},"settings":"[Main]\n",
        "message":"water flickers","screenshot":"AAAA"})")));
}

TEST(SpotReportBody, UnknownRealmFallsBackToTheFirstAndNullsStayNull) {
    Prefs prefs;
    prefs.realm = "gone";
    prefs.language = "fr";
    const auto body = spot_report_body(prefs, two_realm_feed(), {"0.1.0", std::nullopt, "linux"},
                                       {Spot{}, std::nullopt, "", std::nullopt});
    EXPECT_EQ(body["realm"], "Morvathen");
    EXPECT_EQ(body["language"], "fr");
    EXPECT_TRUE(body["accountName"].is_null());
    EXPECT_TRUE(body["duskglassVersion"].is_null());
    EXPECT_TRUE(body["settings"].is_null());
    EXPECT_TRUE(body["screenshot"].is_null());
    EXPECT_EQ(body["message"], "");
}

TEST(CrashReportBody, MembersInOrder) {
    Prefs prefs;
    prefs.install_id = "abc";
    prefs.realm = "morvathen";
    prefs.account_name = "player";
    prefs.signed_in_as = "signed";
    prefs.language = "en";
    const CrashReport crash{"Wow-Error", "User: \n", {"TURNUA==", 4}, true};
    const auto body =
        crash_report_body(prefs, two_realm_feed(), {"0.1.0", std::nullopt, "windows"}, crash);
    EXPECT_EQ(dump_compact(body), dump_compact(parsed(R"({"installId":"abc",
        "accountName":"signed","realm":"Morvathen","language":"en","launcherVersion":"0.1.0",
        "duskglassVersion":null,"platform":"windows","fileName":"Wow-Error",
        "report":"User: \n","dump":"TURNUA==","dumpSize":4,"largeAddressAware":true})")));
}

TEST(CrashReportBody, UnknownRealmIsNullAndAccountFallsBack) {
    Prefs prefs;
    prefs.realm = "gone";
    prefs.account_name = "player";
    const CrashReport crash{"x-error", "", {std::nullopt, 6'000'000}, std::nullopt};
    const auto body = crash_report_body(prefs, two_realm_feed(), {"0.1.0", "1.0", "linux"}, crash);
    EXPECT_TRUE(body["realm"].is_null());
    EXPECT_EQ(body["accountName"], "player");
    EXPECT_TRUE(body["dump"].is_null());
    EXPECT_EQ(body["dumpSize"], 6'000'000U);
    EXPECT_TRUE(body["largeAddressAware"].is_null());
    EXPECT_EQ(feed_realm_names(two_realm_feed()),
              (std::vector<std::string>{"Morvathen", "Ashfall"}));
}

}  // namespace
}  // namespace morvathen
