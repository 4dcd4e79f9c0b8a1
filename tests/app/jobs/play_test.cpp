// The play job end to end: a real HTTPS site, a real game folder, a real started process.
#include "app/jobs/play.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <future>
#include <thread>

#include "app/downloads/download.hpp"
#include "app/jobs/game_watcher.hpp"
#include "app/platform/file_identity.hpp"
#include "app/platform/process_control.hpp"
#include "core/basics/digest_cache.hpp"
#include "core/basics/sha256.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/read_only_folder.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/small_filesystem.hpp"
#include "tests/support/test_app.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using test::pattern_bytes;
using test::read_file;
using test::write_file;

constexpr std::uint64_t k_z_size = 300 * 1000;
constexpr std::uint64_t k_w_size = 200 * 1000;

// The bytes of a 32-bit Windows program header: enough for the game check and the flag.
std::string pe32_bytes(std::uint16_t characteristics) {
    std::string bytes(256, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = 64;
    bytes.replace(64, 4, std::string("PE\0\0", 4));
    bytes[68] = 0x4C;
    bytes[69] = 0x01;
    bytes[86] = static_cast<char>(characteristics & 0xFF);
    bytes[87] = static_cast<char>(characteristics >> 8);
    return bytes;
}

class PlayTest : public ::testing::Test {
protected:
    PlayTest() : m_app(m_site.config()), m_game(m_app.temp() / "game") {
        test::make_client(m_game);
        publish_feed("");
        Json manifest = Json::object();
        for (const auto& [name, size] :
             {std::pair{"patch-Z.MPQ", k_z_size}, std::pair{"patch-W.MPQ", k_w_size}}) {
            m_site.set(std::string("/patches/") + name,
                       {.content_type = "application/octet-stream", .pattern_size = size});
            manifest[name] = {
                {"version", "1"}, {"sha256", sha256_hex(pattern_bytes(0, size))}, {"size", size}};
        }
        m_site.set("/patches/manifest.json", {.body = dump_compact(manifest)});
        // The game's runner: a script that notes its folder and arguments, whole or not at all.
        m_runner = m_app.temp() / "runner.sh";
        const std::string note = (m_app.temp() / "started").string();
        write_file(m_runner, "#!/bin/sh\n{ pwd; echo \"$@\"; } > '" + note + ".new' && mv '" +
                                 note + ".new' '" + note + "'\n");
        fs::permissions(m_runner, fs::perms::owner_all);
        set_prefs(
            {{"gameDir", m_game.string()}, {"startWith", m_runner.string()}, {"duskglass", false}});
    }

    void publish_feed(const std::string& cache_stamp, const Json& files = Json::array(),
                      const Json& duskglass = Json::object()) {
        const Json feed = {{"realmlist", "logon.test"},
                           {"realms",
                            {{{"id", "morvathen"},
                              {"name", "Morvathen"},
                              {"patches", {"patch-Z.MPQ"}},
                              {"image", "a"},
                              {"cacheStamp", cache_stamp}},
                             {{"id", "coldspire"},
                              {"name", "Coldspire"},
                              {"patches", {"patch-W.MPQ"}},
                              {"image", "b"}}}},
                           {"patchesUrl", m_site.base() + "/patches/"},
                           {"files", files},
                           {"duskglass", duskglass}};
        m_site.set("/patches/launcher/launcher.json", {.body = dump_compact(feed)});
    }
    void set_prefs(Json changes) {
        ASSERT_TRUE(m_app.call("set_prefs", Json{{"prefs", std::move(changes)}}));
    }
    std::string play(bool launch) {
        const auto reply = m_app.call("play", Json{{"launch", launch}});
        return reply ? "ok" : reply.error();
    }
    std::vector<std::string> steps() {
        std::vector<std::string> seen;
        for (const auto& [name, payload] : m_app.events().events()) {
            if (name == "progress" && payload["done"] == 0) {
                seen.push_back(payload["step"].get<std::string>() + " " +
                               payload["name"].get<std::string>());
            }
        }
        return seen;
    }
    std::string log() const { return read_file(m_app.log_folder() / "launcher.log"); }
    std::size_t downloads(const std::string& name) {
        return m_site.requests_to("/patches/" + name).size();
    }
    // Waits for the runner script to have written its note.
    std::string started_note() {
        EXPECT_TRUE(test::wait_until([&] { return fs::exists(m_app.temp() / "started"); },
                                     std::chrono::seconds(30)))
            << "the runner did not start; the log:\n"
            << log();
        return read_file(m_app.temp() / "started");
    }

    test::HttpsSite m_site;
    test::TestApp m_app;
    fs::path m_game;
    fs::path m_runner;
};

TEST_F(PlayTest, UpdateDownloadsTheArchiveAndStartsNothing) {
    ASSERT_EQ(play(false), "ok");
    EXPECT_EQ(read_file(m_game / "Data/patch-Z.MPQ"), pattern_bytes(0, k_z_size));
    EXPECT_EQ(steps(), (std::vector<std::string>{"patch patch-Z.MPQ", "realmlist Morvathen"}));
    const auto events = m_app.events().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(dump_compact(events.back().second),
              R"({"step":"done","name":"","done":1,"total":1,"speed":0,"index":2,"count":2})");
    for (const auto& [name, payload] : events) {
        EXPECT_NE(payload.value("step", ""), "launch");
        EXPECT_NE(name, "game");
    }
    EXPECT_NE(log().find(" step patch patch-Z.MPQ\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_app.temp() / "started"));
    // The work folder keeps nothing of the download.
    EXPECT_TRUE(fs::is_empty(m_game / "Morvathen/download"));
}

// The built-in feed's logon server is a placeholder: a start without the site plays with the
// feed of the last good refresh.
TEST_F(PlayTest, SiteDownAtTheNextStartPlaysWithTheKeptLogonServer) {
    const auto realmlist = m_game / "Data/enUS/realmlist.wtf";
    ASSERT_EQ(play(false), "ok");
    ASSERT_EQ(read_file(realmlist), "set realmlist logon.test\r\n");

    m_site.stop();
    m_app.restart(m_site.config());
    fs::remove(realmlist);
    const auto status = m_app.call("status", Json{{"refresh", true}});
    ASSERT_TRUE(status);
    EXPECT_EQ(status->at("online"), false);
    EXPECT_EQ(status->at("feed").at("realmlist"), "logon.test");
    ASSERT_EQ(play(false), "ok");
    EXPECT_EQ(read_file(realmlist), "set realmlist logon.test\r\n");
}

TEST_F(PlayTest, RealmSwitchMovesArchivesAndComingBackDownloadsNothing) {
    ASSERT_EQ(play(false), "ok");
    set_prefs({{"realm", "coldspire"}});
    ASSERT_EQ(play(false), "ok");
    EXPECT_TRUE(fs::exists(m_game / "Morvathen/patches/patch-Z.MPQ"));
    EXPECT_TRUE(fs::exists(m_game / "Data/patch-W.MPQ"));
    EXPECT_FALSE(fs::exists(m_game / "Data/patch-Z.MPQ"));

    m_app.events().clear();
    set_prefs({{"realm", "morvathen"}});
    ASSERT_EQ(play(false), "ok");
    EXPECT_EQ(downloads("patch-Z.MPQ"), 1u);
    EXPECT_EQ(downloads("patch-W.MPQ"), 1u);
    EXPECT_EQ(read_file(m_game / "Data/patch-Z.MPQ"), pattern_bytes(0, k_z_size));
    EXPECT_TRUE(fs::exists(m_game / "Morvathen/patches/patch-W.MPQ"));
    EXPECT_NE(read_file(m_game / "WTF/Config.wtf").find("Morvathen"), std::string::npos);
}

// A realm switch whose download fails (the site down, the body cut short) moves nothing: the old
// realm keeps its archives in Data and plays as before; the next play with the site back
// completes the switch, without fetching again what the failed one had already downloaded.
struct FailedSwitch {
    std::string name;
    std::string failing;  // the address that fails
    test::Route route;
    std::string error;
    std::size_t archive_requests;  // to patch-Z.MPQ, over both plays
};

void PrintTo(const FailedSwitch& failed, std::ostream* out) {
    *out << failed.name;
}

class RealmSwitchFailure : public PlayTest, public ::testing::WithParamInterface<FailedSwitch> {};

const std::string k_readme = "the realm's notes\n";

TEST_P(RealmSwitchFailure, LeavesTheOldRealmInPlaceAndTheNextPlayCompletesIt) {
    m_site.set("/files/readme.txt", {.content_type = "text/plain", .body = k_readme});
    publish_feed("", Json::array({{{"path", "Interface/readme.txt"},
                                   {"url", m_site.base() + "/files/readme.txt"},
                                   {"sha256", sha256_hex(k_readme)},
                                   {"size", k_readme.size()},
                                   {"realms", {"morvathen"}}}}));
    set_prefs({{"realm", "coldspire"}});
    ASSERT_EQ(play(false), "ok");
    const auto old_archive = m_game / "Data/patch-W.MPQ";
    const auto identity = platform::file_identity(old_archive);
    ASSERT_TRUE(identity);

    set_prefs({{"realm", "morvathen"}});
    const auto pending = [&] {
        const auto status = m_app.call("status", Json{{"refresh", false}});
        return status ? dump_compact((*status)["pending"]) : status.error();
    };
    const std::string planned = pending();
    // The plan as the page lists it: the move comes first.
    EXPECT_TRUE(planned.starts_with(R"([{"kind":"patchAside","name":"patch-W.MPQ")")) << planned;
    const test::Route published =
        GetParam().failing == "/files/readme.txt"
            ? test::Route{.content_type = "text/plain", .body = k_readme}
            : test::Route{.content_type = "application/octet-stream", .pattern_size = k_z_size};
    m_site.set(GetParam().failing, GetParam().route);
    m_app.events().clear();
    EXPECT_EQ(play(false), GetParam().error);
    EXPECT_EQ(platform::file_identity(old_archive), identity) << "the old realm's archive moved";
    EXPECT_EQ(read_file(old_archive), pattern_bytes(0, k_w_size));
    EXPECT_FALSE(fs::exists(m_game / "Morvathen/patches/patch-W.MPQ"));
    EXPECT_FALSE(fs::exists(m_game / "Data/patch-Z.MPQ"));
    EXPECT_FALSE(fs::exists(m_game / "Interface/readme.txt"));
    EXPECT_EQ(pending(), planned);
    // The downloads ran first, counted in the order they ran.
    EXPECT_EQ(steps().front(), "patch patch-Z.MPQ");

    m_site.set(GetParam().failing, published);
    m_app.events().clear();
    ASSERT_EQ(play(false), "ok");
    EXPECT_EQ(steps(), (std::vector<std::string>{"patch patch-Z.MPQ", "file Interface/readme.txt",
                                                 "patchAside patch-W.MPQ", "realmlist Morvathen"}));
    std::vector<std::uint32_t> indexes;
    for (const auto& [name, payload] : m_app.events().events()) {
        if (name == "progress" && payload["done"] == 0) {
            indexes.push_back(payload["index"].get<std::uint32_t>());
        }
    }
    EXPECT_EQ(indexes, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(read_file(m_game / "Data/patch-Z.MPQ"), pattern_bytes(0, k_z_size));
    EXPECT_EQ(read_file(m_game / "Morvathen/patches/patch-W.MPQ"), pattern_bytes(0, k_w_size));
    EXPECT_FALSE(fs::exists(old_archive));
    EXPECT_EQ(read_file(m_game / "Interface/readme.txt"), k_readme);
    EXPECT_EQ(downloads("patch-Z.MPQ"), GetParam().archive_requests);
    EXPECT_EQ(pending(), "[]");
    EXPECT_TRUE(fs::is_empty(m_game / "Morvathen/download"));
}

INSTANTIATE_TEST_SUITE_P(, RealmSwitchFailure,
                         ::testing::Values(FailedSwitch{"SiteDown",
                                                        "/patches/patch-Z.MPQ",
                                                        {.status = 503, .body = "down"},
                                                        "notPublished|patch-Z.MPQ",
                                                        2},
                                           FailedSwitch{"DownloadCut",
                                                        "/patches/patch-Z.MPQ",
                                                        {.content_type = "application/octet-stream",
                                                         .pattern_size = k_z_size,
                                                         .cut_after = k_z_size / 3},
                                                        "downloadCut|patch-Z.MPQ",
                                                        2},
                                           // The archive came whole before the file failed: the
                                           // next play does not fetch it again.
                                           FailedSwitch{"LaterDownloadFails",
                                                        "/files/readme.txt",
                                                        {.status = 503, .body = "down"},
                                                        "notPublished|" + sha256_hex(k_readme),
                                                        1}),
                         [](const auto& each) { return each.param.name; });

// A realm switch whose download cannot be put in place (a folder in its way) moves back what
// it had moved before: the old realm's archive and file are where they were, the plan is the
// same, and the next play, the way clear, completes it without fetching anything again.
struct BlockedPlace {
    std::string name;
    std::string obstacle;  // a folder where a download goes
    std::string error;
};

void PrintTo(const BlockedPlace& blocked, std::ostream* out) {
    *out << blocked.name;
}

class RealmSwitchBlocked : public PlayTest, public ::testing::WithParamInterface<BlockedPlace> {};

const std::string k_notes = "the other realm's notes\n";

TEST_P(RealmSwitchBlocked, MovesBackWhatItMovedAndTheNextPlayCompletesIt) {
    m_site.set("/files/readme.txt", {.content_type = "text/plain", .body = k_readme});
    m_site.set("/files/notes.txt", {.content_type = "text/plain", .body = k_notes});
    const auto managed = [&](const std::string& name, const std::string& body,
                             const std::string& realm) {
        return Json{{"path", "Interface/" + name},
                    {"url", m_site.base() + "/files/" + name},
                    {"sha256", sha256_hex(body)},
                    {"size", body.size()},
                    {"realms", {realm}}};
    };
    publish_feed("", Json::array({managed("readme.txt", k_readme, "coldspire"),
                                  managed("notes.txt", k_notes, "morvathen")}));
    set_prefs({{"realm", "coldspire"}});
    ASSERT_EQ(play(false), "ok");
    const auto old_archive = m_game / "Data/patch-W.MPQ";
    const auto old_file = m_game / "Interface/readme.txt";
    ASSERT_EQ(read_file(old_file), k_readme);

    set_prefs({{"realm", "morvathen"}});
    write_file(m_game / GetParam().obstacle / "in the way.txt", "x");
    const auto pending = [&] {
        const auto status = m_app.call("status", Json{{"refresh", false}});
        return status ? dump_compact((*status)["pending"]) : status.error();
    };
    const std::string planned = pending();
    EXPECT_TRUE(planned.starts_with(R"([{"kind":"patchAside","name":"patch-W.MPQ")")) << planned;
    EXPECT_EQ(play(false), GetParam().error);
    EXPECT_TRUE(read_file(old_archive) == pattern_bytes(0, k_w_size))
        << "the old realm's archive is not back in Data";
    EXPECT_FALSE(fs::exists(m_game / "Morvathen/patches/patch-W.MPQ"));
    EXPECT_FALSE(fs::is_regular_file(m_game / "Data/patch-Z.MPQ"));
    EXPECT_EQ(read_file(old_file), k_readme);
    EXPECT_FALSE(fs::exists(m_game / "Morvathen/patches/files/Interface/readme.txt"));
    EXPECT_FALSE(fs::is_regular_file(m_game / "Interface/notes.txt"));
    EXPECT_EQ(pending(), planned);
    EXPECT_NE(log().find("moved back " + old_archive.string()), std::string::npos) << log();

    fs::remove_all(m_game / GetParam().obstacle);
    ASSERT_EQ(play(false), "ok");
    EXPECT_TRUE(read_file(m_game / "Data/patch-Z.MPQ") == pattern_bytes(0, k_z_size));
    EXPECT_TRUE(read_file(m_game / "Morvathen/patches/patch-W.MPQ") == pattern_bytes(0, k_w_size));
    EXPECT_FALSE(fs::exists(old_archive));
    EXPECT_EQ(read_file(m_game / "Interface/notes.txt"), k_notes);
    EXPECT_FALSE(fs::exists(old_file));
    EXPECT_EQ(downloads("patch-Z.MPQ"), 1u);
    EXPECT_EQ(m_site.requests_to("/files/notes.txt").size(), 1u);
    EXPECT_EQ(pending(), "[]");
}

INSTANTIATE_TEST_SUITE_P(
    , RealmSwitchBlocked,
    ::testing::Values(BlockedPlace{"Archive", "Data/patch-Z.MPQ", "cannotWrite|patch-Z.MPQ"},
                      // The archive went in and the old realm's file aside before the block.
                      BlockedPlace{"LaterFile", "Interface/notes.txt",
                                   "cannotWrite|Interface/notes.txt"}),
    [](const auto& each) { return each.param.name; });

// The mod's package is a download too: when it fails, the realm switch that came with it has
// moved nothing.
TEST_F(PlayTest, AModDownloadThatFailsLeavesTheOldRealmInPlace) {
    set_prefs({{"realm", "coldspire"}});
    ASSERT_EQ(play(false), "ok");
    const auto old_archive = m_game / "Data/patch-W.MPQ";
    const auto identity = platform::file_identity(old_archive);
    ASSERT_TRUE(identity);

    const std::string package = m_site.base() + "/patches/duskglass/Duskglass-0.7.1.zip";
    publish_feed("", Json::array(), {{"stable", m_site.base() + "/patches/duskglass/latest.json"}});
    m_site.set("/patches/duskglass/latest.json",
               {.body = dump_compact(Json{{"version", "0.7.1"},
                                          {"date", "2026-11-06 18:00"},
                                          {"url", package},
                                          {"size", 1000},
                                          {"sha256", sha256_hex("a package")},
                                          {"notes", "n"},
                                          {"source", m_site.base() + "/src.zip"},
                                          {"credits", "c"}})});
    m_site.set("/patches/duskglass/Duskglass-0.7.1.zip", {.status = 503, .body = "down"});
    set_prefs({{"realm", "morvathen"}, {"duskglass", true}});
    EXPECT_EQ(play(false), "notPublished|Duskglass-0.7.1.zip");
    EXPECT_EQ(platform::file_identity(old_archive), identity) << "the old realm's archive moved";
    EXPECT_FALSE(fs::exists(m_game / "Morvathen/patches/patch-W.MPQ"));
    EXPECT_FALSE(fs::exists(m_game / "Data/patch-Z.MPQ"));
    EXPECT_FALSE(fs::exists(m_game / "Duskglass"));
}

// An install that finds no release has done nothing: while the folder holds no mod, that is
// said, not answered as a success.
TEST_F(PlayTest, AModInstallWithoutAReleaseFailsUnlessTheModIsThere) {
    const auto install = [&] {
        const auto reply = m_app.call("install_duskglass", Json::object());
        return reply ? "ok" : reply.error();
    };
    EXPECT_EQ(install(), "notPublished|Duskglass");
    write_file(m_game / "version.dll", "proxy");
    write_file(m_game / "MistShade.dll", "effects");
    write_file(m_game / "MistShade.ini", "[MistShade]\r\nEnable=1\r\n");
    EXPECT_EQ(install(), "ok");
    fs::remove(m_game / "MistShade.dll");
    m_site.stop();
    EXPECT_EQ(install(), "offline|");
}

// Moved archives keep their digests, so that the next status does not read them again.
TEST_F(PlayTest, ARealmSwitchKeepsTheDigestsOfTheArchivesItMoves) {
    ASSERT_EQ(play(false), "ok");
    set_prefs({{"realm", "coldspire"}});
    ASSERT_EQ(play(false), "ok");
    ASSERT_TRUE(m_app.state().digests().save());
    const auto kept = m_game / "Morvathen/patches/patch-Z.MPQ";
    const auto identity = platform::file_identity(kept);
    ASSERT_TRUE(identity);
    auto cache = DigestCache::from_text(read_file(m_app.state().digests().file()));
    EXPECT_EQ(cache.find(kept, *identity), sha256_hex(pattern_bytes(0, k_z_size)));
}

// Damage that leaves a file's size and times alone (a bad block) hides behind the digests kept
// for the next status: a status still answers from them; a repair reads every archive and
// managed file again, so that the play after it finds the damage and mends it.
TEST_F(PlayTest, RepairReadsEveryFileAgainAndMendsDamageTheKeptDigestsHide) {
    const std::string readme = "the realm's notes\n";
    m_site.set("/files/readme.txt", {.content_type = "text/plain", .body = readme});
    publish_feed("", Json::array({{{"path", "Interface/readme.txt"},
                                   {"url", m_site.base() + "/files/readme.txt"},
                                   {"sha256", sha256_hex(readme)},
                                   {"size", readme.size()}}}));
    ASSERT_EQ(play(false), "ok");

    struct Damaged {
        fs::path path;
        std::string bytes;
        std::string address;
    };
    const std::vector<Damaged> files = {
        {m_game / "Data/patch-Z.MPQ", pattern_bytes(0, k_z_size), "/patches/patch-Z.MPQ"},
        {m_game / "Interface/readme.txt", readme, "/files/readme.txt"}};
    for (const auto& file : files) {
        ASSERT_EQ(read_file(file.path), file.bytes);
        const auto modified = fs::last_write_time(file.path);
        std::string damaged = file.bytes;
        damaged[damaged.size() / 2] ^= 0x5A;
        write_file(file.path, damaged);
        fs::last_write_time(file.path, modified);
        // The write moved the change time, which the identity holds and a bad block would not
        // move: the kept digest gets the identity the file has now, as a bad block leaves it.
        m_app.state().digests().remember_verified(file.path, sha256_hex(file.bytes));
    }
    const auto trusted = m_app.call("status", Json{{"refresh", false}});
    ASSERT_THAT(trusted, test::IsOk());
    EXPECT_EQ((*trusted)["pending"], Json::array());

    ASSERT_TRUE(m_app.call("repair"));
    ASSERT_EQ(play(false), "ok");
    for (const auto& file : files) {
        EXPECT_EQ(read_file(file.path), file.bytes) << file.path;
        EXPECT_EQ(m_site.requests_to(file.address).size(), 2u) << file.address;
    }
    const auto repaired = m_app.call("status", Json{{"refresh", false}});
    ASSERT_THAT(repaired, test::IsOk());
    EXPECT_EQ((*repaired)["pending"], Json::array());
}

TEST_F(PlayTest, OutdatedArchiveIsReplaced) {
    write_file(m_game / "Data/patch-Z.MPQ", "an older archive");
    ASSERT_EQ(play(false), "ok");
    EXPECT_EQ(read_file(m_game / "Data/patch-Z.MPQ"), pattern_bytes(0, k_z_size));
}

TEST_F(PlayTest, CacheIsEmptiedWhenArchivesMoveAndOncePerStamp) {
    write_file(m_game / "Cache/WDB/enUS/creaturecache.wdb", "x");
    ASSERT_EQ(play(false), "ok");
    EXPECT_FALSE(fs::exists(m_game / "Cache"));

    publish_feed("2026-12");
    write_file(m_game / "Cache/WDB/enUS/creaturecache.wdb", "x");
    ASSERT_EQ(play(true), "ok");
    started_note();
    EXPECT_FALSE(fs::exists(m_game / "Cache"));
    EXPECT_EQ(m_app.state().prefs().cache_cleared_for, "morvathen:2026-12");

    write_file(m_game / "Cache/WDB/enUS/creaturecache.wdb", "x");
    ASSERT_EQ(play(true), "ok");
    EXPECT_TRUE(fs::exists(m_game / "Cache/WDB/enUS/creaturecache.wdb")) << "once per stamp";
}

TEST_F(PlayTest, ARealmWithoutCacheKeyLeavesNoStaleKeyBehind) {
    publish_feed("2026-12");
    ASSERT_EQ(play(true), "ok");
    started_note();
    ASSERT_EQ(m_app.state().prefs().cache_cleared_for, "morvathen:2026-12");

    // The stamp is withdrawn, then comes back: the cache must be emptied again.
    publish_feed("");
    write_file(m_game / "Cache/WDB/enUS/creaturecache.wdb", "x");
    ASSERT_EQ(play(true), "ok");
    started_note();
    EXPECT_FALSE(fs::exists(m_game / "Cache"));
    EXPECT_EQ(m_app.state().prefs().cache_cleared_for, std::nullopt);
    EXPECT_EQ(read_file(m_app.data_folder() / "prefs.json"),
              prefs_file_text(m_app.state().prefs()));
}

TEST_F(PlayTest, RunningGameBlocksDueStepsOnlyForAPlay) {
    m_app.state().running.store(true);
    EXPECT_EQ(play(true), "gameRunning|");
    EXPECT_EQ(play(false), "ok");
    EXPECT_FALSE(fs::exists(m_game / "Data/patch-Z.MPQ"));
    EXPECT_EQ(downloads("patch-Z.MPQ"), 0u);
}

TEST_F(PlayTest, StartsTheGameThroughItsRunner) {
    ASSERT_EQ(play(true), "ok");
    const auto note = started_note();
    EXPECT_EQ(note, fs::canonical(m_game).string() + "\n" + (m_game / "Wow.exe").string() + "\n");
    EXPECT_TRUE(m_app.state().running.load());
    EXPECT_TRUE(m_app.state().last_game_start());
    EXPECT_NE(log().find(" game started\n"), std::string::npos);
    EXPECT_NE(log().find(" Wow.exe not made large address aware: not a 32-bit Windows program\n"),
              std::string::npos);
    const auto events = m_app.events().events();
    EXPECT_EQ(events.back().first, "game");
    EXPECT_EQ(events.back().second, true);
    EXPECT_EQ(events[events.size() - 2].second["step"], "launch");
}

TEST_F(PlayTest, LargeAddressFlagIsSetOnA32BitProgram) {
    write_file(m_game / "Wow.exe", pe32_bytes(0x0102));
    ASSERT_EQ(play(true), "ok");
    started_note();
    const auto bytes = read_file(m_game / "Wow.exe");
    EXPECT_EQ(static_cast<unsigned char>(bytes[86]), 0x22);
    EXPECT_NE(log().find(" Wow.exe made large address aware (4 GB)\n"), std::string::npos);

    // Already flagged: nothing more is said about it.
    ASSERT_EQ(play(true), "ok");
    const auto text = log();
    EXPECT_EQ(text.find("large address"), text.rfind("large address"));
}

// A client copied from a Windows disk keeps the letter case its files had there. The play
// replaces its outdated archive and managed file, points its own realm files at the realm, flags
// its own program and starts it, and makes no second file beside any of them.
TEST_F(PlayTest, AClientInOtherLetterCasePlaysWithItsOwnFiles) {
    fs::remove_all(m_game);
    write_file(m_game / "WOW.EXE", pe32_bytes(0x0102));
    write_file(m_game / "DATA/LICHKING.MPQ", "MPQ");
    write_file(m_game / "DATA/ENUS/LOCALE-ENUS.MPQ", "MPQ");
    write_file(m_game / "DATA/ENUS/REALMLIST.WTF", "set realmlist old.example\r\n");
    write_file(m_game / "DATA/PATCH-Z.mpq", "an older archive");
    write_file(m_game / "wtf/config.wtf", "SET realmName \"Old\"\r\n");
    write_file(m_game / "INTERFACE/readme.TXT", "older notes");
    const std::string readme = "the realm's notes\n";
    m_site.set("/files/readme.txt", {.content_type = "text/plain", .body = readme});
    publish_feed("", Json::array({{{"path", "Interface/ReadMe.txt"},
                                   {"url", m_site.base() + "/files/readme.txt"},
                                   {"sha256", sha256_hex(readme)},
                                   {"size", readme.size()}}}));

    ASSERT_EQ(play(true), "ok");
    EXPECT_EQ(started_note(),
              fs::canonical(m_game).string() + "\n" + (m_game / "WOW.EXE").string() + "\n");
    EXPECT_EQ(static_cast<unsigned char>(read_file(m_game / "WOW.EXE")[86]), 0x22);
    using test::names_any_case;
    using Names = std::vector<std::string>;
    EXPECT_EQ(names_any_case(m_game, "Wow.exe"), Names{"WOW.EXE"});
    EXPECT_EQ(names_any_case(m_game, "Data"), Names{"DATA"});
    EXPECT_EQ(names_any_case(m_game / "DATA", "patch-Z.MPQ"), Names{"PATCH-Z.mpq"});
    EXPECT_EQ(read_file(m_game / "DATA/PATCH-Z.mpq"), pattern_bytes(0, k_z_size));
    EXPECT_EQ(names_any_case(m_game / "DATA/ENUS", "realmlist.wtf"), Names{"REALMLIST.WTF"});
    EXPECT_EQ(read_file(m_game / "DATA/ENUS/REALMLIST.WTF"), "set realmlist logon.test\r\n");
    EXPECT_EQ(names_any_case(m_game, "WTF"), Names{"wtf"});
    EXPECT_EQ(names_any_case(m_game / "wtf", "Config.wtf"), Names{"config.wtf"});
    EXPECT_NE(read_file(m_game / "wtf/config.wtf").find("Morvathen"), std::string::npos);
    EXPECT_EQ(names_any_case(m_game, "Interface"), Names{"INTERFACE"});
    EXPECT_EQ(names_any_case(m_game / "INTERFACE", "ReadMe.txt"), Names{"readme.TXT"});
    EXPECT_EQ(read_file(m_game / "INTERFACE/readme.TXT"), readme);

    const auto status = m_app.call("status", Json{{"refresh", false}});
    ASSERT_THAT(status, test::IsOk());
    EXPECT_EQ((*status)["pending"], Json::array());
    EXPECT_EQ((*status)["game"]["locale"], "ENUS");
}

TEST_F(PlayTest, CheckFailuresComeFirst) {
    set_prefs({{"gameDir", (m_app.temp() / "nowhere").string()}});
    EXPECT_EQ(play(true), "notGame|" + (m_app.temp() / "nowhere").string());
    set_prefs({{"gameDir", nullptr}});
    EXPECT_EQ(play(true), "noGame|");
}

TEST_F(PlayTest, MissingRunnerIsNoRunner) {
    set_prefs({{"startWith", (m_app.temp() / "no-such-program").string()}});
    EXPECT_EQ(play(true), "noRunner|");
    EXPECT_FALSE(m_app.state().running.load());
}

TEST_F(PlayTest, ARunnerThatFailsGivesThePlayerItsMessageHoweverLateItFails) {
    struct Case {
        const char* name;
        std::string runner;
        std::string failure;
    };
    const std::vector<Case> cases = {
        // As Debian's wine does when its 32-bit loader cannot run.
        {"at once",
         "echo 'wine: starting the game' >&2\n"
         "echo '/usr/bin/wine: 42: exec: /usr/lib/wine/wine: Exec format error' >&2\n"
         "exit 2\n",
         "runnerFailed|wine: starting the game\n/usr/bin/wine: 42: exec: /usr/lib/wine/wine: Exec "
         "format error"},
        // As Wine does after setting up or updating its prefix, which takes a while.
        {"late",
         "echo 'wine: updating the prefix' >&2\nsleep 4\n"
         "echo 'wine: Bad EXE format for Z:\\game\\Wow.exe.' >&2\nexit 1\n",
         "runnerFailed|wine: updating the prefix\nwine: Bad EXE format for Z:\\game\\Wow.exe."},
        // Silent: its exit code is the message.
        {"silent", "exit 5\n", "runnerFailed|it ended with code 5"},
        // The game showed up, then ended before it could be played.
        {"the game ends as it starts",
         "cp /bin/sleep \"${1%/*}/wow.exe\" && \"${1%/*}/wow.exe\" 2\n"
         "echo 'err:module:import_dll Library d3d9.dll not found' >&2\nexit 3\n",
         "gameDied|err:module:import_dll Library d3d9.dll not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(m_runner, "#!/bin/sh\n" + c.runner);
        m_app.events().clear();
        EXPECT_EQ(play(true), c.failure);
        EXPECT_FALSE(m_app.state().running.load());
        EXPECT_FALSE(m_app.state().last_game_start());
        EXPECT_TRUE(m_app.events().payloads("game").empty());
        EXPECT_EQ(log().find(" game started\n"), std::string::npos) << log();
        EXPECT_NE(log().find(" play failed: " + c.failure.substr(0, c.failure.find('|')) + ": "),
                  std::string::npos)
            << log();
    }
}

// A runner that stays while the game is up (Wine itself) makes the play wait for the game, and
// the game counts as started.
TEST_F(PlayTest, TheGameCountsAsStartedOnceItIsUp) {
    write_file(m_runner,
               "#!/bin/sh\ncp /bin/sleep \"${1%/*}/wow.exe\" && exec \"${1%/*}/wow.exe\" 30\n");
    const std::shared_ptr<void> end_the_game(nullptr, [&](void*) {
        const auto program = fs::canonical(m_game) / "wow.exe";
        for (const auto& process : m_app.app().platform().processes->list()) {
            if (process.executable == program) {
                ::kill(static_cast<pid_t>(process.id), SIGKILL);
            }
        }
    });
    ASSERT_EQ(play(true), "ok") << log();
    EXPECT_TRUE(game_process_running(m_app.app()));
    EXPECT_TRUE(m_app.state().running.load());
    EXPECT_TRUE(m_app.state().last_game_start());
    EXPECT_FALSE(m_app.state().handed_on_game_start()) << "play saw the game: nothing to wait for";
    EXPECT_EQ(m_app.events().payloads("game"), std::vector<Json>{true});
}

TEST_F(PlayTest, A32BitGameWithoutA32BitWineIsSaidBeforeStarting) {
    write_file(m_game / "Wow.exe", pe32_bytes(0x0122));
    // A Wine laid out as Debian's: a script in bin/, its loaders in lib/wine/.
    const auto wine = m_app.temp() / "wine/bin/wine";
    write_file(
        wine, "#!/bin/sh\n{ pwd; echo \"$@\"; } > '" + (m_app.temp() / "started").string() + "'\n");
    fs::permissions(wine, fs::perms::owner_all);
    const std::string elf64(
        "\x7f"
        "ELF\x02\x01\x01",
        7);
    const std::string elf32(
        "\x7f"
        "ELF\x01\x01\x01",
        7);
    write_file(m_app.temp() / "wine/lib/wine/wine64", elf64);
    set_prefs({{"startWith", wine.string()}});
    struct Case {
        const char* name;
        std::optional<std::string> loader32;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"no 32-bit loader (wine64 alone)", std::nullopt, "noWine32|" + wine.string()},
        {"a 32-bit loader the system refuses", elf32 + std::string(64, '\0'),
         "no32Bit|" + wine.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loader32) {
            write_file(m_app.temp() / "wine/lib/wine/wine", *c.loader32);
            fs::permissions(m_app.temp() / "wine/lib/wine/wine", fs::perms::owner_all);
        }
        EXPECT_EQ(play(true), c.failure);
        EXPECT_FALSE(fs::exists(m_app.temp() / "started")) << "nothing was started";
        EXPECT_FALSE(m_app.state().running.load());
    }

    // The same Wine starts a game that is not a 32-bit program.
    write_file(m_game / "Wow.exe", "MZ");
    EXPECT_EQ(play(true), "ok");
    EXPECT_NE(started_note(), "<missing>");
}

TEST_F(PlayTest, PauseStopsTheDownloadAndTheNextPlayResumes) {
    // One piece of the archive, then nothing until the site stops: pause finds the download
    // under way, never done.
    m_site.set("/patches/patch-Z.MPQ", {.content_type = "application/octet-stream",
                                        .pattern_size = k_z_size,
                                        .chunk_delay = std::chrono::hours(1)});
    auto first = std::async(std::launch::async, [&] { return play(false); });
    const auto part = partial_path(m_game / "Morvathen/download/patch-Z.MPQ");
    EXPECT_TRUE(test::wait_until(
        [&] {
            std::error_code error;
            return fs::file_size(part, error) > 0 && !error;
        },
        std::chrono::seconds(30)))
        << "the download did not get under way; the log:\n"
        << log();
    ASSERT_TRUE(m_app.call("pause"));
    EXPECT_EQ(first.get(), "paused|");
    EXPECT_EQ(log().find("play failed"), std::string::npos);
    ASSERT_TRUE(fs::exists(part));
    const auto kept = fs::file_size(part);

    m_site.set("/patches/patch-Z.MPQ",
               {.content_type = "application/octet-stream", .pattern_size = k_z_size});
    ASSERT_EQ(play(false), "ok");
    const auto requests = m_site.requests_to("/patches/patch-Z.MPQ");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Range"), "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(read_file(m_game / "Data/patch-Z.MPQ"), pattern_bytes(0, k_z_size));
}

// A game folder that refuses writes fails the update and Play with words of its own, not the
// system's bare message; choosing it again says the same.
TEST_F(PlayTest, AGameFolderThatRefusesWritesIsSaidSo) {
    std::string why_not;
    const auto folder =
        test::ReadOnlyFolder::make([](const fs::path& game) { test::make_client(game); }, why_not);
    if (!folder) {
        GTEST_SKIP() << why_not;
    }
    const std::string game = folder->path().string();
    set_prefs({{"gameDir", game}});
    for (const bool launch : {false, true}) {
        SCOPED_TRACE(launch ? "play" : "update");
        EXPECT_EQ(play(launch), "folderReadOnly|" + game);
    }
    // The log keeps what the system said.
    EXPECT_NE(log().find("play failed: folderReadOnly: cannot create " + game), std::string::npos)
        << log();
    const auto check = m_app.call("check_game", Json{{"path", game}});
    ASSERT_THAT(check, test::IsOk());
    EXPECT_EQ((*check)["problem"], "folderReadOnly");
    EXPECT_FALSE(fs::exists(m_app.temp() / "started"));
}

TEST_F(PlayTest, UnpublishedArchiveFailsAndIsLogged) {
    m_site.set("/patches/patch-Z.MPQ", {.status = 404, .body = "gone"});
    EXPECT_EQ(play(false), "notPublished|patch-Z.MPQ");
    EXPECT_NE(log().find(" play failed: "), std::string::npos);
    EXPECT_FALSE(m_app.state().busy.load());
}

// Players short of space move the work folder to another disk and link it back: downloads,
// archives set aside and brought back all cross file systems then.
class PlayWithWorkFolderElsewhere : public PlayTest {
protected:
    void SetUp() override {
        std::string why_not;
        m_disk = test::SmallFilesystem::mount(8 << 20, why_not);
        if (!m_disk) {
            GTEST_SKIP() << "needs a second file system for the work folder: " << why_not;
        }
        fs::create_directory(m_disk->path() / "Morvathen");
        fs::create_directory_symlink(m_disk->path() / "Morvathen", m_game / "Morvathen");
    }

    std::unique_ptr<test::SmallFilesystem> m_disk;
};

TEST_F(PlayWithWorkFolderElsewhere, RealmSwitchesMoveArchivesAcrossTheDisks) {
    ASSERT_EQ(play(false), "ok");
    EXPECT_EQ(read_file(m_game / "Data/patch-Z.MPQ"), pattern_bytes(0, k_z_size));
    set_prefs({{"realm", "coldspire"}});
    ASSERT_EQ(play(false), "ok");
    EXPECT_EQ(read_file(m_disk->path() / "Morvathen/patches/patch-Z.MPQ"),
              pattern_bytes(0, k_z_size));
    EXPECT_FALSE(fs::exists(m_game / "Data/patch-Z.MPQ"));
    set_prefs({{"realm", "morvathen"}});
    ASSERT_EQ(play(false), "ok");
    EXPECT_EQ(read_file(m_game / "Data/patch-Z.MPQ"), pattern_bytes(0, k_z_size));
    EXPECT_EQ(read_file(m_disk->path() / "Morvathen/patches/patch-W.MPQ"),
              pattern_bytes(0, k_w_size));
    EXPECT_EQ(downloads("patch-Z.MPQ"), 1u);
    EXPECT_EQ(downloads("patch-W.MPQ"), 1u);
}

// An interrupted mod install whose staged files cannot be moved (the other disk turned
// read-only) stops a play that wants the mod, with the file it could not move, and no other.
TEST_F(PlayWithWorkFolderElsewhere, AnInstallThatCannotBeCompletedStopsOnlyAPlayWithTheMod) {
    write_file(m_game / "Data/patch-Z.MPQ", pattern_bytes(0, k_z_size));
    write_file(m_game / "Morvathen/install/files/MistShade.dll", "staged library");
    write_file(m_game / "Morvathen/install/journal.txt", "MistShade.dll\r\n");
    std::string why_not;
    ASSERT_TRUE(m_disk->make_read_only(why_not)) << why_not;

    ASSERT_EQ(play(true), "ok");
    started_note();
    EXPECT_NE(log().find("cannot finish the interrupted Duskglass change"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_game / "Morvathen/install/journal.txt"));

    m_app.state().running.store(false);
    set_prefs({{"duskglass", true}});
    EXPECT_EQ(play(true), "cannotWrite|MistShade.dll");
    EXPECT_TRUE(fs::exists(m_game / "Morvathen/install/journal.txt"));
}

}  // namespace
}  // namespace morvathen
