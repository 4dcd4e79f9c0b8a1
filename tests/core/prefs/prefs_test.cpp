#include "core/prefs/prefs.hpp"

#include <gtest/gtest.h>

#include "tests/support/record_table_checks.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

TEST(PrefsFile, DefaultsWrittenExactly) {
    Prefs prefs;
    prefs.install_id = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(prefs_file_text(prefs),
              "{\n"
              "  \"gameDir\": null,\n"
              "  \"realm\": \"morvathen\",\n"
              "  \"channel\": \"stable\",\n"
              "  \"language\": null,\n"
              "  \"afterPlay\": \"minimize\",\n"
              "  \"duskglass\": true,\n"
              "  \"pendingPreset\": null,\n"
              "  \"downloadLimit\": 0,\n"
              "  \"autoUpdate\": true,\n"
              "  \"accountName\": null,\n"
              "  \"installId\": \"0123456789abcdef0123456789abcdef\",\n"
              "  \"signedInAs\": null,\n"
              "  \"autoLogin\": true,\n"
              "  \"security\": null,\n"
              "  \"startWith\": null,\n"
              "  \"ownRunner\": null,\n"
              "  \"sendCrashes\": true,\n"
              "  \"cacheClearedFor\": null\n"
              "}");
}

TEST(PrefsFile, RoundTripsEveryMember) {
    Prefs prefs;
    prefs.game_dir = "/games/WoW 3.3.5";
    prefs.realm = "coldspire";
    prefs.channel = "test";
    prefs.language = "fr";
    prefs.after_play = "stay";
    prefs.duskglass = false;
    prefs.pending_preset = "performance";
    prefs.download_limit = 18446744073709551615ull;
    prefs.auto_update = false;
    prefs.account_name = "Arthas";
    prefs.install_id = "x";
    prefs.signed_in_as = "arthas";
    prefs.auto_login = false;
    prefs.security = 255;
    prefs.start_with = "/usr/bin/wine";
    prefs.own_runner = "/opt/wine-staging/bin/wine";
    prefs.send_crashes = false;
    prefs.cache_cleared_for = "coldspire|1";
    EXPECT_EQ(prefs_from_file_text(prefs_file_text(prefs)), prefs);
}

Prefs every_member_set() {
    return {
        .game_dir = "/games/WoW 3.3.5",
        .realm = "coldspire",
        .channel = "test",
        .language = "fr",
        .after_play = "close",
        .duskglass = false,
        .pending_preset = "performance",
        .download_limit = 2000000,
        .auto_update = false,
        .account_name = "Arthas",
        .install_id = "0123456789abcdef0123456789abcdef",
        .signed_in_as = "arthas",
        .auto_login = false,
        .security = 3,
        .start_with = "/usr/bin/wine",
        .own_runner = "/opt/wine-staging/bin/wine",
        .send_crashes = false,
        .cache_cleared_for = "coldspire|1",
    };
}

TEST(PrefsTable, ReadsAndWritesEveryMember) {
    test::expect_table_reads_and_writes(k_prefs_fields, every_member_set());
}

TEST(PrefsFile, EveryMemberOfAWrongTypeGivesDefaults) {
    const Json wrong = test::all_members_wrong(k_prefs_fields);
    EXPECT_EQ(prefs_from_file_text(dump_pretty(wrong)), Prefs{});
    const auto merged = merge_prefs(every_member_set(), wrong);
    ASSERT_FALSE(merged);
    EXPECT_EQ(merged.error().short_text(),
              "other|member `gameDir`: expected a text, found an array");
}

TEST(PrefsFile, UnreadableTextGivesDefaults) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"security above 255", R"({"realm": "coldspire", "security": 300})"},
        {"invalid JSON", R"({"realm": )"},
        {"trailing content", R"({"realm": "coldspire"} {})"},
        {"duplicate member", R"({"realm": "coldspire", "realm": "morvathen"})"},
        {"null realm", R"({"realm": null})"},
        {"negative download limit", R"({"downloadLimit": -1})"},
        {"not an object", R"([])"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(prefs_from_file_text(text), Prefs{});
    }
}

TEST(PrefsFile, MissingMemberTakesItsDefault) {
    const auto prefs = prefs_from_file_text(R"({"realm": "coldspire", "colour": "red"})");
    EXPECT_EQ(prefs.realm, "coldspire");
    EXPECT_EQ(prefs.channel, "stable");
    EXPECT_TRUE(prefs.auto_login);
}

TEST(PrefsMerge, ReplacesOnlyTheGivenMembers) {
    Prefs current;
    current.game_dir = "/g";
    const auto merged = merge_prefs(current, Json{{"downloadLimit", 2000000}, {"unknown", 1}});
    ASSERT_TRUE(merged);
    Prefs expected = current;
    expected.download_limit = 2000000;
    EXPECT_EQ(*merged, expected);
}

TEST(PrefsMerge, NonObjectChangesNothing) {
    Prefs current;
    current.realm = "coldspire";
    for (const auto& changes : {Json::array(), Json(nullptr), Json(3)}) {
        SCOPED_TRACE(dump_compact(changes));
        EXPECT_EQ(merge_prefs(current, changes).value(), current);
    }
}

TEST(PrefsMerge, AnAccountNameThatWouldAddLinesToConfigIsRefused) {
    for (const std::string name : {"Jorg\r\nSET realmList \"x\"", "Jorg\n", "Jo\"rg"}) {
        SCOPED_TRACE(name);
        const auto merged = merge_prefs(Prefs{}, Json{{"accountName", name}});
        ASSERT_FALSE(merged);
        EXPECT_EQ(merged.error().short_text(),
                  "other|accountName may not hold line breaks or quotes");
    }
    EXPECT_TRUE(merge_prefs(Prefs{}, Json{{"accountName", "Jorg [x]="}}));
}

TEST(PrefsMerge, AMemberNamedLikeTheDuplicateNoteIsIgnored) {
    const auto changes = parse_json(R"({"\u0000duplicate": ["realm"], "realm": "coldspire"})");
    ASSERT_TRUE(changes);
    const auto merged = merge_prefs(Prefs{}, *changes);
    ASSERT_THAT(merged, test::IsOk());
    EXPECT_EQ(merged->realm, "coldspire");
    const auto file = prefs_from_file_text(R"({"\u0000duplicate": 5, "realm": "coldspire"})");
    EXPECT_EQ(file.realm, "coldspire");
    EXPECT_FALSE(merge_prefs(Prefs{}, parse_json(R"({"realm": "a", "realm": "b"})").value()));
}

TEST(PrefsMerge, WrongTypeFailsAsAWhole) {
    const auto merged = merge_prefs(Prefs{}, Json{{"downloadLimit", 5}, {"realm", nullptr}});
    ASSERT_FALSE(merged);
    EXPECT_EQ(merged.error().short_text(), "other|member `realm`: expected a text, found null");
}

}  // namespace
}  // namespace morvathen
