#include "app/jobs/site_refresh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <mutex>

#include "app/site/builtin_feed.hpp"
#include "app/site/document_fetch.hpp"
#include "app/site/kept_feed.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/test_app.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

using test::HttpsSite;
using test::Route;

constexpr const char* k_feed_path = "/patches/launcher/launcher.json";
constexpr const char* k_manifest_path = "/patches/manifest.json";
constexpr const char* k_stable_path = "/patches/duskglass/latest.json";

Json realm_json(std::string id) {
    return {{"id", id}, {"name", id}, {"patches", {"patch-" + id + ".MPQ"}}, {"image", "x.webp"}};
}

Json feed_json(const HttpsSite& site, std::vector<Json> realms) {
    return {{"realmlist", "logon.test"},
            {"realms", std::move(realms)},
            {"patchesUrl", site.base() + "/patches/"},
            {"duskglass", {{"stable", site.base() + k_stable_path}}}};
}

Json release_json(std::string version) {
    return {{"version", version},
            {"date", "2026-11-06 18:00"},
            {"url", "https://x/p.zip"},
            {"size", 10},
            {"sha256", "ab"},
            {"notes", ""},
            {"source", ""},
            {"credits", ""}};
}

std::vector<std::string> realm_ids(const SiteData& data) {
    std::vector<std::string> ids;
    for (const auto& realm : data.feed.realms) {
        ids.push_back(realm.id);
    }
    return ids;
}

class Refresh : public ::testing::Test {
protected:
    void serve_good_site(const std::vector<Json>& realms = {realm_json("alpha")}) {
        site.set(k_feed_path, {.body = dump_compact(feed_json(site, realms))});
        site.set(k_manifest_path,
                 {.body = R"({"patch-alpha.MPQ": {"version": "v1", "sha256": "aa", "size": 4}})"});
        site.set(k_stable_path, {.body = dump_compact(release_json("0.7.1"))});
    }
    // After a good refresh, the manifest and the release can no longer be fetched either.
    void refresh_good_then_break_the_rest() {
        serve_good_site();
        refresh(app.app());
        ASSERT_TRUE(app.state().site().online);
        site.remove(k_manifest_path);
        site.remove(k_stable_path);
        site.clear_requests();
    }
    void expect_previous_kept() {
        const SiteData data = app.state().site();
        EXPECT_FALSE(data.online);
        EXPECT_EQ(realm_ids(data), std::vector<std::string>{"alpha"});
        ASSERT_TRUE(data.manifest);
        EXPECT_EQ(data.manifest->at("patch-alpha.MPQ").version, "v1");
        ASSERT_TRUE(data.duskglass);
        EXPECT_EQ(data.duskglass->version, "0.7.1");
    }

    HttpsSite site;
    test::TestApp app{site.config()};
};

TEST_F(Refresh, StartsFromTheDefaultFeedThenStoresWhatArrived) {
    const SiteData before = app.state().site();
    EXPECT_FALSE(before.online);
    EXPECT_EQ(realm_ids(before), (std::vector<std::string>{"morvathen", "coldspire"}));
    EXPECT_FALSE(before.manifest);
    EXPECT_FALSE(before.duskglass);

    serve_good_site();
    const auto start = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    refresh(app.app());
    const auto end = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());

    const SiteData data = app.state().site();
    EXPECT_TRUE(data.online);
    EXPECT_EQ(realm_ids(data), std::vector<std::string>{"alpha"});
    ASSERT_TRUE(data.manifest);
    EXPECT_EQ(data.manifest->at("patch-alpha.MPQ").size, 4u);
    ASSERT_TRUE(data.duskglass);
    EXPECT_EQ(data.duskglass->version, "0.7.1");

    auto seen = site.requests();
    ASSERT_EQ(seen.size(), 3u);
    // Asked for at once: in any order.
    std::ranges::sort(seen, {}, &test::SeenRequest::path);
    const std::vector<std::string> paths = {k_stable_path, k_feed_path, k_manifest_path};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(seen[i].path, paths[i]);
        EXPECT_EQ(seen[i].header("User-Agent"), "MorvathenLauncher/0.1.0");
        ASSERT_TRUE(seen[i].query.starts_with("t=")) << seen[i].query;
        const auto seconds = std::stoll(seen[i].query.substr(2));
        EXPECT_GE(seconds, start.time_since_epoch().count());
        EXPECT_LE(seconds, end.time_since_epoch().count());
    }
}

TEST_F(Refresh, KeepsThePreviousFeedManifestAndReleaseWhenTheFeedFails) {
    const std::string good = dump_compact(feed_json(site, {realm_json("beta")}));
    Json without_image = feed_json(site, {realm_json("beta"), realm_json("gamma")});
    without_image["realms"][1].erase("image");
    std::string duplicate = good;
    duplicate.insert(1, R"("realmlist": "twice", )");
    struct Case {
        const char* name;
        Route route;
    };
    const std::vector<Case> cases = {
        {"a realm lacks its image", {.body = dump_compact(without_image)}},
        {"a member given twice", {.body = duplicate}},
        {"no realms", {.body = dump_compact(feed_json(site, {}))}},
        {"server error", {.status = 500, .body = good}},
        {"not JSON", {.content_type = "text/html", .body = "<html>" + good}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refresh_good_then_break_the_rest();
        site.set(k_feed_path, c.route);
        refresh(app.app());
        expect_previous_kept();
        EXPECT_FALSE(app.state().site().silent) << "the site answered";
        // The previous feed's addresses were still tried, once each.
        EXPECT_EQ(site.requests().size(), 3u);
    }
}

TEST_F(Refresh, AcceptsUnknownMembers) {
    Json feed = feed_json(site, {realm_json("alpha")});
    feed["shinyNewThing"] = {{"x", 1}};
    feed["realms"][0]["glow"] = "bright";
    serve_good_site();
    site.set(k_feed_path, {.body = dump_compact(feed)});
    refresh(app.app());
    EXPECT_TRUE(app.state().site().online);
    EXPECT_EQ(realm_ids(app.state().site()), std::vector<std::string>{"alpha"});
}

TEST_F(Refresh, PicksTheChannelsReleaseOrStable) {
    serve_good_site();
    Json feed = feed_json(site, {realm_json("alpha")});
    feed["duskglass"]["test"] = site.base() + "/patches/duskglass/test.json";
    site.set(k_feed_path, {.body = dump_compact(feed)});
    site.set("/patches/duskglass/test.json", {.body = dump_compact(release_json("0.8.0"))});
    struct Case {
        const char* channel;
        const char* path;
        const char* version;
    };
    for (const Case& c : {Case{"test", "/patches/duskglass/test.json", "0.8.0"},
                          Case{"beta", k_stable_path, "0.7.1"}}) {
        SCOPED_TRACE(c.channel);
        Prefs prefs = app.state().prefs();
        prefs.channel = c.channel;
        ASSERT_TRUE(app.state().save_prefs(prefs));
        site.clear_requests();
        refresh(app.app());
        // Asked for beside the feed where the known feed placed it, and again where the new
        // feed places it when that differs.
        const auto seen = site.requests();
        EXPECT_TRUE(std::ranges::any_of(
            seen, [&](const test::SeenRequest& request) { return request.path == c.path; }));
        ASSERT_TRUE(app.state().site().duskglass);
        EXPECT_EQ(app.state().site().duskglass->version, c.version);
    }
}

TEST_F(Refresh, AFeedWithoutReleasesClearsTheRelease) {
    serve_good_site();
    refresh(app.app());
    ASSERT_TRUE(app.state().site().duskglass);

    Json feed = feed_json(site, {realm_json("alpha")});
    feed["duskglass"] = Json::object();
    site.set(k_feed_path, {.body = dump_compact(feed)});
    site.clear_requests();
    refresh(app.app());
    const SiteData data = app.state().site();
    EXPECT_TRUE(data.online);
    // The release the known feed named was asked for beside the feed, and is not taken.
    EXPECT_FALSE(data.duskglass);
}

TEST_F(Refresh, AReleaseThatFailsWhileOnlineIsCleared) {
    serve_good_site();
    refresh(app.app());
    site.set(k_stable_path, {.body = R"({"version": "0.9"})"});
    refresh(app.app());
    EXPECT_TRUE(app.state().site().online);
    EXPECT_FALSE(app.state().site().duskglass);
    ASSERT_TRUE(app.state().site().manifest);
}

// One real wait: the site answers the feed after 13 seconds, past the document limit.
TEST_F(Refresh, ASiteThatAnswersAfterThirteenSecondsCountsAsOffline) {
    refresh_good_then_break_the_rest();
    Route slow{.body = dump_compact(feed_json(site, {realm_json("late")})),
               .delay = std::chrono::seconds(13)};
    site.set(k_feed_path, slow);
    site.set("/direct.json", slow);

    auto direct = std::async(std::launch::async, [&] {
        return site::fetch_document(site.config(), site.base() + "/direct.json");
    });
    refresh(app.app());
    expect_previous_kept();
    EXPECT_TRUE(app.state().site().silent) << "a play asks such a site for nothing more";

    const auto fetched = direct.get();
    ASSERT_FALSE(fetched);
    // libcurl names the limit it applied.
    EXPECT_NE(fetched.error().outermost().message.find("timed out after 12"), std::string::npos)
        << fetched.error().chain_text();
}

// A hanging site costs one time limit, not one per document: the documents are asked for at
// once. This site answers none of them until all three are waiting, which a refresh that asks
// for one after the other never reaches.
TEST_F(Refresh, AsksForEveryDocumentAtOnce) {
    serve_good_site();
    refresh(app.app());
    ASSERT_TRUE(app.state().site().online);

    std::mutex mutex;
    int waiting = 0;
    const auto answer_when_all_wait = [&](Route route) {
        return [&mutex, &waiting, route](const test::SeenRequest&) {
            {
                std::lock_guard lock(mutex);
                ++waiting;
            }
            test::wait_until([&] {
                std::lock_guard lock(mutex);
                return waiting >= 3;
            });
            return route;
        };
    };
    site.set_handler(
        k_feed_path,
        answer_when_all_wait({.body = dump_compact(feed_json(site, {realm_json("beta")}))}));
    site.set_handler(k_manifest_path, answer_when_all_wait({.body = "{}"}));
    site.set_handler(k_stable_path,
                     answer_when_all_wait({.body = dump_compact(release_json("0.7.2"))}));
    refresh(app.app());
    const SiteData data = app.state().site();
    EXPECT_TRUE(data.online);
    EXPECT_EQ(realm_ids(data), std::vector<std::string>{"beta"});
    ASSERT_TRUE(data.duskglass);
    EXPECT_EQ(data.duskglass->version, "0.7.2");
}

// The last feed read from the site is kept in the data folder for the next start.
TEST_F(Refresh, KeepsTheLastFeedAndTheNextGoodRefreshReplacesIt) {
    const auto kept = app.data_folder() / "launcher.json";
    const auto kept_realms = [&] {
        const auto feed = read_kept_feed(kept, site.config());
        EXPECT_THAT(feed, test::IsOk());
        std::vector<std::string> ids;
        for (const auto& realm : feed ? feed->realms : std::vector<RealmDef>{}) {
            ids.push_back(realm.id);
        }
        return ids;
    };
    EXPECT_FALSE(std::filesystem::exists(kept)) << "nothing is kept before the site answered";

    serve_good_site({realm_json("alpha")});
    refresh(app.app());
    EXPECT_EQ(kept_realms(), std::vector<std::string>{"alpha"});

    serve_good_site({realm_json("beta")});
    refresh(app.app());
    EXPECT_EQ(kept_realms(), std::vector<std::string>{"beta"});

    // A refresh that does not reach the site keeps what it had.
    site.remove(k_feed_path);
    refresh(app.app());
    EXPECT_EQ(kept_realms(), std::vector<std::string>{"beta"});

    app.restart(site.config());
    EXPECT_EQ(realm_ids(app.state().site()), std::vector<std::string>{"beta"});
    EXPECT_FALSE(app.state().site().online);
}

// A kept feed that does not read is no reason not to start: the built-in one serves, and
// nothing else of the data folder is touched.
TEST_F(Refresh, AKeptFeedThatDoesNotReadLeavesTheBuiltInOne) {
    const auto kept = app.data_folder() / "launcher.json";
    const auto prefs = app.data_folder() / "prefs.json";
    Json elsewhere = feed_json(site, {realm_json("alpha")});
    elsewhere["patchesUrl"] = "https://127.0.0.1:1/patches/";
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"cut short", dump_compact(feed_json(site, {realm_json("alpha")})).substr(0, 40)},
        {"empty", ""},
        {"no realms", dump_compact(feed_json(site, {}))},
        {"a member of the wrong type", R"({"realmlist": 7})"},
        {"kept for another site", dump_compact(elsewhere)},
    };
    const auto builtin = builtin_feed(site.config().base).value();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_file(kept, c.text);
        const std::string prefs_before = test::read_file(prefs);
        std::filesystem::remove(app.log_folder() / "launcher.log");
        app.restart(site.config());
        const SiteData data = app.state().site();
        EXPECT_EQ(write_record(data.feed), write_record(builtin));
        EXPECT_EQ(test::read_file(kept), c.text);
        EXPECT_EQ(test::read_file(prefs), prefs_before);
        const std::string log = test::read_file(app.log_folder() / "launcher.log");
        EXPECT_NE(log.find(" kept feed ignored: " + kept.string()), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace morvathen
