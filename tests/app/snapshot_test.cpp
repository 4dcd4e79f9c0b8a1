#include "app/snapshot.hpp"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

#include "app/app.hpp"
#include "app/commands/dispatcher.hpp"
#include "core/basics/sha256.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

using test::TempFolder;

class NoEvents final : public EventSink {
public:
    void emit(std::string_view, const Json&) override {}
};

// A loopback port that counts every connection made to it: the launcher's site for these tests.
class CountingSite {
public:
    CountingSite() : m_acceptor(m_io, {asio::ip::make_address("127.0.0.1"), 0}) {
        accept();
        m_thread = std::thread([this] { m_io.run(); });
    }
    ~CountingSite() {
        m_io.stop();
        m_thread.join();
    }
    std::string base() const {
        return "https://127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port());
    }
    int connections() const { return m_connections.load(); }

private:
    void accept() {
        m_acceptor.async_accept([this](std::error_code error, asio::ip::tcp::socket) {
            if (!error) {
                ++m_connections;
                accept();
            }
        });
    }

    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

RealmDef realm(std::string id, std::vector<std::string> patches = {}) {
    RealmDef def{.id = id, .name = "Realm " + id, .patches = std::move(patches)};
    return def;
}

class SnapshotTest : public ::testing::Test {
protected:
    SnapshotTest() {
        LauncherFeed feed;
        feed.realmlist = "logon.morvathen.example";
        feed.patches_url = m_site.base() + "/patches/";
        feed.realms = {realm("morvathen")};
        auto state = std::make_unique<AppState>(m_data / "prefs.json", m_data / "launcher.log",
                                                Prefs{}, SiteData{.feed = std::move(feed)});
        m_app = std::make_unique<App>(make_site_config(m_site.base()), std::move(state), Platform{},
                                      nullptr, m_events);
    }

    App& app() { return *m_app; }

    void set_prefs(const std::function<void(Prefs&)>& change) {
        Prefs prefs = app().state().prefs();
        change(prefs);
        ASSERT_TRUE(app().state().save_prefs(prefs));
    }
    void set_site(const std::function<void(SiteData&)>& change) {
        SiteData site = app().state().site();
        change(site);
        app().state().set_site(std::move(site));
    }

    Json snapshot() {
        auto built = build_snapshot(app());
        EXPECT_TRUE(built);
        return built ? *built : Json();
    }

    static std::vector<std::string> realm_ids(const Json& snapshot) {
        std::vector<std::string> ids;
        for (const auto& item : snapshot["feed"]["realms"]) {
            ids.push_back(item["id"].get<std::string>());
        }
        return ids;
    }

    Reply call(std::string_view name, Json args) {
        Dispatcher dispatcher(app(), make_command_table(),
                              [](std::function<void()> work) { work(); });
        std::promise<Reply> answer;
        dispatcher.call(name, std::move(args),
                        [&](Reply reply) { answer.set_value(std::move(reply)); });
        return answer.get_future().get();
    }

    CountingSite m_site;
    TempFolder m_data;
    TempFolder m_game;
    NoEvents m_events;
    std::unique_ptr<App> m_app;
};

TEST_F(SnapshotTest, WithoutAGameFolder) {
    const auto shown = snapshot();
    std::vector<std::string> members;
    for (const auto& [key, value] : shown.items()) {
        members.push_back(key);
    }
    EXPECT_EQ(members, (std::vector<std::string>{"prefs", "game", "online", "feed", "currentRealm",
                                                 "duskglass", "pending", "patches", "running",
                                                 "launcherVersion", "platform"}));
    EXPECT_TRUE(shown["game"].is_null());
    EXPECT_EQ(shown["pending"], Json::array());
    EXPECT_EQ(shown["patches"], Json::array());
    EXPECT_EQ(shown["online"], false);
    EXPECT_EQ(shown["platform"], "linux");
    EXPECT_EQ(shown["launcherVersion"], "0.1.40");
}

TEST_F(SnapshotTest, ChecksTheGameFolderAndPlans) {
    set_prefs([&](Prefs& prefs) { prefs.game_dir = (m_game / "missing").string(); });
    auto shown = snapshot();
    EXPECT_EQ(shown["game"]["problem"], "missing");
    EXPECT_EQ(shown["game"]["path"], (m_game / "missing").string());
    EXPECT_EQ(shown["pending"], Json::array());

    test::make_client(m_game.path());
    set_prefs([&](Prefs& prefs) { prefs.game_dir = m_game.path().string(); });
    shown = snapshot();
    EXPECT_EQ(shown["game"], (Json{{"path", m_game.path().string()},
                                   {"ok", true},
                                   {"locale", "enUS"},
                                   {"problem", nullptr}}));
    EXPECT_EQ(shown["pending"], Json::parse(R"([{"kind":"realmlist","name":"Realm morvathen",
                                                 "size":0,"from":null,"to":null}])"));
}

struct VisibilityCase {
    const char* name;
    std::optional<std::string> signed_in_as;
    std::optional<std::uint8_t> security;
    std::vector<std::string> visible;
};

TEST_F(SnapshotTest, ListsOnlyTheRealmsThePlayerMaySee) {
    set_site([](SiteData& site) {
        auto staff = realm("staff");
        staff.min_security = 2;
        staff.hidden = true;
        auto secret = realm("secret");
        secret.hidden = true;
        site.feed.realms = {realm("morvathen"), staff, secret};
    });
    const std::vector<VisibilityCase> cases = {
        {"security 2", "gm", 2, {"morvathen", "staff"}},
        {"security 3", "gm", 3, {"morvathen", "staff"}},
        {"security 1", "player", 1, {"morvathen"}},
        {"no security", "player", std::nullopt, {"morvathen"}},
        {"signed out", std::nullopt, 2, {"morvathen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_prefs([&](Prefs& prefs) {
            prefs.signed_in_as = c.signed_in_as;
            prefs.security = c.security;
        });
        EXPECT_EQ(realm_ids(snapshot()), c.visible);
    }
}

TEST_F(SnapshotTest, AllHiddenListsAll) {
    set_site([](SiteData& site) {
        auto a = realm("a");
        a.hidden = true;
        auto b = realm("b");
        b.min_security = 1;
        site.feed.realms = {a, b};
    });
    EXPECT_EQ(realm_ids(snapshot()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SnapshotTest, NamesTheCurrentRealm) {
    set_site([](SiteData& site) {
        auto staff = realm("staff");
        staff.min_security = 2;
        site.feed.realms = {realm("morvathen"), realm("coldspire"), staff};
    });
    struct Case {
        std::string name;
        std::string preference;
        std::optional<std::uint8_t> security;
        std::string current;
    };
    const std::vector<Case> cases = {
        {"the preference", "coldspire", std::nullopt, "coldspire"},
        {"an unknown one: the first", "gone", std::nullopt, "morvathen"},
        {"one the player may not see: the first", "staff", 1, "morvathen"},
        {"one the player may see", "staff", 2, "staff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_prefs([&](Prefs& prefs) {
            prefs.realm = c.preference;
            prefs.signed_in_as = "gm";
            prefs.security = c.security;
        });
        EXPECT_EQ(snapshot()["currentRealm"], c.current);
    }
}

TEST_F(SnapshotTest, UnknownRealmPlansTheFirstVisibleAndKeepsThePreference) {
    test::make_client(m_game.path());
    set_site([](SiteData& site) {
        auto hidden = realm("hidden", {"patch-H.MPQ"});
        hidden.hidden = true;
        site.feed.realms = {hidden, realm("first", {"patch-F.MPQ"}),
                            realm("second", {"patch-S.MPQ"})};
        site.manifest = PatchManifest{};
        for (const auto* name : {"patch-H.MPQ", "patch-F.MPQ", "patch-S.MPQ"}) {
            (*site.manifest)[name] =
                PatchFeed{.version = "1", .sha256 = sha256_hex(name), .size = 9};
        }
    });
    set_prefs([&](Prefs& prefs) {
        prefs.game_dir = m_game.path().string();
        prefs.realm = "hidden";
    });
    const auto shown = snapshot();
    EXPECT_EQ(shown["prefs"]["realm"], "hidden");
    EXPECT_EQ(realm_ids(shown), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(shown["currentRealm"], "first");
    std::vector<std::string> steps;
    for (const auto& step : shown["pending"]) {
        steps.push_back(step["kind"].get<std::string>() + " " + step["name"].get<std::string>());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"patch patch-F.MPQ", "realmlist Realm first"}));
    ASSERT_EQ(shown["patches"].size(), 3u);
    EXPECT_EQ(shown["patches"][0], Json::parse(R"({"name":"patch-F.MPQ","realms":["Realm first"],
                                                   "state":"missing","version":"1","size":9})"));
}

TEST_F(SnapshotTest, StatusWithoutRefreshMakesNoRequest) {
    const auto answer = call("status", {{"refresh", false}});
    ASSERT_THAT(answer, test::IsOk());
    EXPECT_TRUE((*answer)["game"].is_null());
    EXPECT_EQ(m_site.connections(), 0);
}

TEST_F(SnapshotTest, StatusRefreshMustBeABoolean) {
    const auto answer = call("status", {{"refresh", "true"}});
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(),
              "command `status`: argument `refresh` must be a boolean, found a text");
    EXPECT_EQ(m_site.connections(), 0);
}

TEST_F(SnapshotTest, GameCommands) {
    test::make_client(m_game / "WoW");
    const auto picked = call("check_game", {{"path", (m_game / "WoW" / "Wow.exe").string()}});
    ASSERT_THAT(picked, test::IsOk());
    EXPECT_EQ((*picked)["path"], (m_game / "WoW").string());
    EXPECT_EQ((*picked)["ok"], true);

    const auto missing = call("check_game", {{"path", "/no/such/folder"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, Json::parse(R"({"path":"/no/such/folder","ok":false,"locale":null,
                                        "problem":"missing"})"));
    EXPECT_FALSE(call("check_game", {{"path", 3}}));

    set_prefs([&](Prefs& prefs) { prefs.game_dir = (m_game / "WoW").string(); });
    const auto found = call("find_games", Json::object());
    ASSERT_THAT(found, test::IsOk());
    ASSERT_TRUE(found->is_array());
    ASSERT_GE(found->size(), 1u);
    EXPECT_EQ((*found)[0]["path"], (m_game / "WoW").string());
}

TEST_F(SnapshotTest, FindRunnersListsTheBuildsUnderTheHomeFolder) {
    const auto wine = m_game / "home/.local/share/lutris/runners/wine/wine-9.0/bin/wine";
    const auto proton = m_game / "home/.config/heroic/tools/proton/GE-Proton9/files/bin/wine";
    for (const auto& program : {wine, proton}) {
        test::write_file(program, "#!/bin/sh\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", (m_game / "home").c_str(), 1);
    const auto found = call("find_runners", Json::object());
    ::setenv("HOME", home.c_str(), 1);
    ASSERT_THAT(found, test::IsOk());
    Json builds = Json::array();
    for (const auto& build : *found) {
        if (build["kind"] != "system") {  // whatever this machine has installed
            builds.push_back(build);
        }
    }
    EXPECT_EQ(builds,
              (Json{{{"kind", "wine"}, {"name", "wine-9.0"}, {"path", wine.string()}},
                    {{"kind", "proton"}, {"name", "GE-Proton9"}, {"path", proton.string()}}}));
}

}  // namespace
}  // namespace morvathen
