#include "core/site/launcher_feed.hpp"

#include <gtest/gtest.h>

#include "tests/support/record_table_checks.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

constexpr std::string_view k_realm = R"({"id": "alpha", "name": "Alpha", "patches": ["patch-A.MPQ"],
    "image": "realms/alpha.webp"})";

std::string feed_text(std::string_view realms, std::string_view extra = "") {
    return std::string(R"({"realmlist": "logon.test", "realms": )") + std::string(realms) +
           R"(, "patchesUrl": "https://site.test/patches/", "duskglass": {"stable": "s"})" +
           std::string(extra) + "}";
}

TEST(LauncherFeedReader, RejectsFeedsThatBreakTheReadingRules) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"realm without image",
         feed_text(std::string("[") + std::string(k_realm) +
                   R"(, {"id": "b", "name": "B", "patches": []}])"),
         "member `realms`: item 1: missing member `image`"},
        {"duplicate top-level member",
         feed_text(std::string("[") + std::string(k_realm) + "]", R"(, "realmlist": "again")"),
         "duplicate member `realmlist`"},
        {"duplicate realm member",
         feed_text(R"([{"id": "a", "id": "b", "name": "A", "patches": [], "image": "x"}])"),
         "member `realms`: item 0: duplicate member `id`"},
        {"empty realms", feed_text("[]"), "the feed lists no realm"},
        {"wrong type", feed_text(std::string("[") + std::string(k_realm) + "]", R"(, "news": {})"),
         "member `news`: expected an array, found an object"},
        {"security above 255",
         feed_text(
             R"([{"id": "a", "name": "A", "patches": [], "image": "x", "minSecurity": 256}])"),
         "member `realms`: item 0: member `minSecurity`: number 256 out of range"},
        {"realm name with a line break",
         feed_text(R"([{"id": "a", "name": "A\r\nSET x", "patches": [], "image": "x"}])"),
         "member `realms`: item 0: member `name`: line breaks and quotes are not allowed"},
        {"realm name with a quote",
         feed_text(R"([{"id": "a", "name": "A\" x", "patches": [], "image": "x"}])"),
         "member `realms`: item 0: member `name`: line breaks and quotes are not allowed"},
        {"realmlist with a line break",
         R"({"realmlist": "logon.test\nset x y", "realms": [)" + std::string(k_realm) +
             R"(], "patchesUrl": "https://site.test/patches/", "duskglass": {}})",
         "member `realmlist`: line breaks and quotes are not allowed"},
        {"notice without text",
         feed_text(std::string("[") + std::string(k_realm) + "]", R"(, "notice": {"id": "n"})"),
         "member `notice`: missing member `text`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto feed = read_record_text<LauncherFeed>(c.text);
        ASSERT_FALSE(feed);
        EXPECT_EQ(feed.error().chain_text(), c.message);
    }
}

TEST(LauncherFeedReader, RealmNamesMayHoldBracketsAndEqualSigns) {
    const auto feed =
        read_record_text<LauncherFeed>(feed_text(R"([{"id": "a", "name": "Coldspire [RP] =1",
            "patches": [], "image": "x"}])"));
    ASSERT_THAT(feed, test::IsOk());
    EXPECT_EQ(feed->realms[0].name, "Coldspire [RP] =1");
}

TEST(LauncherFeedReader, AcceptsUnknownMembersAndFillsDefaults) {
    const auto feed = read_record_text<LauncherFeed>(
        feed_text(R"([{"id": "a", "name": "A", "patches": [], "image": "x", "sparkle": true}])",
                  R"(, "future": {"anything": [1, 2]}, "notice": null)"));
    ASSERT_THAT(feed, test::IsOk());
    ASSERT_EQ(feed->realms.size(), 1u);
    const RealmDef& realm = feed->realms.front();
    EXPECT_TRUE(realm.manage_patches);
    EXPECT_EQ(realm.min_security, 0);
    EXPECT_FALSE(realm.hidden);
    EXPECT_FALSE(realm.badge);
    EXPECT_TRUE(feed->news.empty());
    EXPECT_TRUE(feed->files.empty());
    EXPECT_FALSE(feed->notice);
}

TEST(LauncherFeedReader, ObjectsOfTextsKeepTheLastValueAndWriteSortedByKey) {
    const auto feed = read_record_text<LauncherFeed>(
        R"({"realmlist": "r", "patchesUrl": "p", "realms": [{"id": "a", "name": "A",
        "patches": [], "image": "x", "tagline": {"fr": "un", "en": "one", "fr": "deux"}}],
        "duskglass": {"test": "t", "stable": "s1", "stable": "s2"}})");
    ASSERT_THAT(feed, test::IsOk());
    EXPECT_EQ(feed->duskglass.at("stable"), "s2");
    EXPECT_EQ(feed->realms.front().tagline.at("fr"), "deux");

    const Json written = write_record(*feed);
    EXPECT_EQ(dump_compact(written["duskglass"]), R"({"stable":"s2","test":"t"})");
    EXPECT_EQ(dump_compact(written["realms"][0]["tagline"]), R"({"en":"one","fr":"deux"})");
}

TEST(LauncherFeedWriter, WritesMembersInDeclarationOrder) {
    const auto feed = read_record_text<LauncherFeed>(
        feed_text(R"([{"image": "x", "patches": [], "name": "A", "id": "a"}])",
                  R"(, "notice": {"text": {"en": "hi"}, "id": "n"}, "news": [{"b": 1, "a": 2}])"));
    ASSERT_THAT(feed, test::IsOk());
    const Json written = write_record(*feed);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"realmlist", "realms", "patchesUrl", "duskglass",
                                              "news", "files", "notice"}));
    EXPECT_EQ(dump_compact(written["realms"][0]),
              R"({"id":"a","name":"A","tagline":{},"patches":[],"image":"x","accent":"",)"
              R"("hidden":false,"minSecurity":0,"managePatches":true,"badge":null,)"
              R"("backgrounds":[],"cacheStamp":""})");
    EXPECT_EQ(dump_compact(written["notice"]),
              R"({"id":"n","level":"","text":{"en":"hi"},"url":null})");
    // News items pass through as they came.
    EXPECT_EQ(dump_compact(written["news"]), R"([{"b":1,"a":2}])");
}

TEST(LauncherFeedReader, NewsItemsCarryNoDuplicateMarks) {
    const auto feed = read_record_text<LauncherFeed>(feed_text(
        std::string("[") + std::string(k_realm) + "]", R"(, "news": [{"a": 1, "a": 2}])"));
    ASSERT_THAT(feed, test::IsOk());
    EXPECT_EQ(dump_compact(write_value(feed->news)), R"([{"a":2}])");
}

const ManagedFile k_file{.path = "Interface/AddOns/Morvathen/Morvathen.toc",
                         .url = "https://site.test/files/Morvathen.toc",
                         .sha256 = "ab12",
                         .size = 12,
                         .version = "2",
                         .realms = {"coldspire"},
                         .requires_duskglass = true};
const RealmDef k_realm_def{.id = "alpha",
                           .name = "Alpha [RP]",
                           .tagline = {{"en", "One"}, {"fr", "Un"}},
                           .patches = {"patch-A.MPQ"},
                           .image = "realms/alpha.webp",
                           .accent = "ice",
                           .hidden = true,
                           .min_security = 3,
                           .manage_patches = false,
                           .badge = "New",
                           .backgrounds = {"https://site.test/alpha.webp"},
                           .cache_stamp = "2"};
const Notice k_notice{.id = "n1",
                      .level = "warning",
                      .text = {{"en", "Maintenance"}},
                      .url = "https://site.test/news/1"};

TEST(FeedTables, ReadAndWriteEveryMember) {
    {
        SCOPED_TRACE("ManagedFile");
        test::expect_table_reads_and_writes(k_managed_file_fields, k_file);
    }
    {
        SCOPED_TRACE("RealmDef");
        test::expect_table_reads_and_writes(k_realm_fields, k_realm_def);
    }
    {
        SCOPED_TRACE("Notice");
        test::expect_table_reads_and_writes(k_notice_fields, k_notice);
    }
    {
        SCOPED_TRACE("LauncherFeed");
        const LauncherFeed feed{.realmlist = "logon.site.test",
                                .realms = {k_realm_def},
                                .patches_url = "https://site.test/patches/",
                                .duskglass = {{"stable", "https://site.test/latest.json"}},
                                .news = {Json{{"id", 1}}},
                                .files = {k_file},
                                .notice = k_notice};
        test::expect_table_reads_and_writes(k_launcher_feed_fields, feed);
    }
    {
        SCOPED_TRACE("PatchFeed");
        test::expect_table_reads_and_writes(k_patch_fields,
                                            PatchFeed{.version = "3", .sha256 = "cd", .size = 9});
    }
    {
        SCOPED_TRACE("DuskglassFeed");
        const DuskglassFeed release{.version = "0.7.1",
                                    .date = "2026-11-06 18:00",
                                    .url = "https://site.test/Duskglass-0.7.1.zip",
                                    .size = 5,
                                    .sha256 = "ef",
                                    .notes = "Sharper water",
                                    .source = "https://site.test/src.zip",
                                    .credits = "The Duskglass team"};
        test::expect_table_reads_and_writes(k_duskglass_release_fields, release);
    }
}

TEST(FeedTables, EveryMemberOfAWrongTypeFailsTheRecord) {
    struct Case {
        const char* name;
        Result<> read;
        std::string message;
    };
    ManagedFile file;
    RealmDef realm;
    Notice notice;
    LauncherFeed feed;
    PatchFeed patch;
    DuskglassFeed release;
    const std::vector<Case> cases = {
        {"ManagedFile", read_record(test::all_members_wrong(k_managed_file_fields), file),
         "member `path`: expected a text, found an array"},
        {"RealmDef", read_record(test::all_members_wrong(k_realm_fields), realm),
         "member `id`: expected a text, found an array"},
        {"Notice", read_record(test::all_members_wrong(k_notice_fields), notice),
         "member `id`: expected a text, found an array"},
        {"LauncherFeed", read_record(test::all_members_wrong(k_launcher_feed_fields), feed),
         "member `realmlist`: expected a text, found an array"},
        {"PatchFeed", read_record(test::all_members_wrong(k_patch_fields), patch),
         "member `version`: expected a text, found an array"},
        {"DuskglassFeed", read_record(test::all_members_wrong(k_duskglass_release_fields), release),
         "member `version`: expected a text, found an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.read);
        EXPECT_EQ(c.read.error().chain_text(), c.message);
    }
}

TEST(DefaultLauncherFeed, IsStoredWithCrLfAndOneSpaceAndReadsBack) {
    const std::string text = default_launcher_feed_text("https://site.test");
    EXPECT_TRUE(text.starts_with("{\r\n \"realmlist\""));
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_GT(at, 0u);
        EXPECT_EQ(text[at - 1], '\r');
    }
    const auto feed = default_launcher_feed("https://site.test");
    ASSERT_THAT(feed, test::IsOk());
    ASSERT_EQ(feed->realms.size(), 2u);
    EXPECT_EQ(feed->realms[0].id, "morvathen");
    EXPECT_EQ(feed->realms[1].id, "coldspire");
    EXPECT_EQ(feed->realms[1].tagline.at("fr"),
              "WotLK+ : nouveaux sorts, objets et monde progressif");
    EXPECT_EQ(feed->patches_url, "https://site.test/patches/");
    EXPECT_EQ(feed->duskglass.at("stable"), "https://site.test/patches/duskglass/latest.json");
    EXPECT_EQ(feed->duskglass.at("test"), "https://site.test/patches/duskglass/test.json");
    EXPECT_FALSE(feed->notice);
}

TEST(DuskglassAddress, FallsBackToStableThenToNone) {
    LauncherFeed feed;
    feed.duskglass = {{"stable", "s"}, {"test", "t"}};
    EXPECT_EQ(duskglass_address(feed, "test"), "t");
    EXPECT_EQ(duskglass_address(feed, "beta"), "s");
    feed.duskglass = {{"test", "t"}};
    EXPECT_EQ(duskglass_address(feed, "beta"), std::nullopt);
}

TEST(PatchAndReleaseRecords, RequireEveryMember) {
    EXPECT_TRUE(
        read_record_text<PatchFeed>(R"({"version": "v", "sha256": "ab", "size": 3, "x": 1})"));
    EXPECT_FALSE(read_record_text<PatchFeed>(R"({"version": "v", "sha256": "ab"})"));
    EXPECT_FALSE(read_record_text<PatchFeed>(R"({"version": "v", "sha256": "ab", "size": -1})"));

    const auto manifest = read_record_text<PatchManifest>(
        R"({"patch-Z.MPQ": {"version": "1", "sha256": "a", "size": 1},
            "patch-Z.MPQ": {"version": "2", "sha256": "b", "size": 2}})");
    ASSERT_THAT(manifest, test::IsOk());
    EXPECT_EQ(manifest->at("patch-Z.MPQ").version, "2");

    const std::string release = R"({"version": "0.7.1", "date": "d", "url": "u", "size": 5,
        "sha256": "s", "notes": "n", "source": "o", "credits": "c"})";
    const auto read = read_record_text<DuskglassFeed>(release);
    ASSERT_THAT(read, test::IsOk());
    EXPECT_EQ(dump_compact(write_record(*read)),
              R"({"version":"0.7.1","date":"d","url":"u","size":5,"sha256":"s","notes":"n",)"
              R"("source":"o","credits":"c"})");
    std::string without_credits = release;
    without_credits.replace(without_credits.find(R"(, "credits": "c")"), 16, "");
    EXPECT_FALSE(read_record_text<DuskglassFeed>(without_credits));
}

}  // namespace
}  // namespace morvathen
