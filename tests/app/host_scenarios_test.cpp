// The scenarios every build of the host plays alike: this system's host, and the Windows build's
// under Wine (scripts/run-windows-tests.sh runs those, with the game folder given as a Z:\ path).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/basics/sha256.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/scenario_site.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::HostProcess;

#ifdef MORVATHEN_WINE_PROGRAMS
const fs::path k_wine_programs = MORVATHEN_WINE_PROGRAMS;
#else
const fs::path k_wine_programs;
#endif

enum class HostKind { this_system, windows_under_wine };

std::string kind_name(const testing::TestParamInfo<HostKind>& info) {
    return info.param == HostKind::this_system ? "ThisSystem" : "Windows";
}

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The Windows build's program and the Wine that runs it, as run-windows-tests.sh names them.
struct WineSetting {
    fs::path host;
    fs::path wine;
    fs::path prefix;

    static std::optional<WineSetting> from_environment() {
        const char* host = variable("MORVATHEN_WINDOWS_HOST");
        const char* wine = variable("MORVATHEN_WINE");
        const char* prefix = variable("WINEPREFIX");
        if (!host || !wine || !prefix) {
            return std::nullopt;
        }
        return WineSetting{host, wine, prefix};
    }

    // The signed-in user's AppData folder of the prefix, where the Windows host keeps its files.
    fs::path app_data() const {
        std::error_code error;
        for (fs::directory_iterator entry(prefix / "drive_c/users", error), end;
             !error && entry != end; entry.increment(error)) {
            if (entry->path().filename() != "Public" &&
                fs::is_directory(entry->path() / "AppData")) {
                return entry->path() / "AppData";
            }
        }
        return prefix / "drive_c/users/missing/AppData";
    }
};

// A path of this side as the Windows host takes it: Wine shows the whole file system on Z:.
std::string windows_path(const fs::path& path) {
    std::string text = "Z:" + path.string();
    for (char& c : text) {
        if (c == '/') {
            c = '\\';
        }
    }
    return text;
}

class HostScenario : public testing::TestWithParam<HostKind> {
protected:
    void SetUp() override {
        if (GetParam() == HostKind::windows_under_wine) {
            m_wine = WineSetting::from_environment();
            if (!m_wine) {
                GTEST_SKIP() << "the Windows host runs under scripts/run-windows-tests.sh";
            }
            clear_windows_folders();
        }
        m_site =
            std::make_unique<test::ScenarioSite>(test::ScenarioSizes{.archive = 3 * 1000 * 1000,
                                                                     .moved = 200 * 1000,
                                                                     .padding = 1000,
                                                                     .archive_chunk_delay = 0ms,
                                                                     .package_chunk_delay = 0ms},
                                                 test::SiteName::localhost);
        test::make_client(m_folders.game);
    }

    void TearDown() override {
        if (m_wine) {
            clear_windows_folders();
        }
    }

    bool windows() const { return m_wine.has_value(); }

    // A host of the kind under test, with the run's folders, reaching the scenario's site.
    std::unique_ptr<HostProcess> start_host() {
        if (!m_wine) {
            return std::make_unique<HostProcess>(m_folders.environment(m_site->site()));
        }
        const HostProcess::Environment environment{
            {"MORVATHEN_SITE", m_site->site().base()},
            {"MORVATHEN_CA_FILE", windows_path(m_site->site().ca_file())}};
        return std::make_unique<HostProcess>(environment,
                                             std::vector<std::string>{m_wine->wine.string()},
                                             m_wine->host, m_wine->app_data() / "Local");
    }

    // The game folder as this kind of host is given it.
    std::string game_dir() const {
        return windows() ? windows_path(m_folders.game) : m_folders.game.string();
    }

    // Sets the preferences with the game folder; a failure names what the host answered.
    ::testing::AssertionResult set_prefs(HostProcess& host, Json prefs) {
        prefs["gameDir"] = game_dir();
        const auto answer = host.call("set_prefs", {{"prefs", prefs}});
        if (!answer || !answer->contains("ok")) {
            return ::testing::AssertionFailure()
                   << "set_prefs: " << (answer ? dump_compact(*answer) : host.transcript());
        }
        return ::testing::AssertionSuccess();
    }

    // A play without starting the game: its answer, or "no answer" with the host's transcript.
    Json play(HostProcess& host) {
        const auto answer = host.call("play", {{"launch", false}}, 180s);
        if (!answer) {
            ADD_FAILURE() << "play did not answer:\n" << host.transcript();
            return Json{{"err", "no answer"}};
        }
        return *answer;
    }

    // The preferences that let this kind of host run the mod's setup tool: a Linux host runs
    // the stand-in script through /bin/sh as the game's runner, Windows runs the program itself.
    Json mod_prefs() const {
        Json prefs{{"duskglass", true}, {"realm", "bare"}};
        if (!windows()) {
            prefs["startWith"] = "/bin/sh";
        }
        return prefs;
    }

    // Whether every file of the mod's release holds that release's bytes; the settings file is
    // merged with the player's, so only its presence tells.
    ::testing::AssertionResult mod_files_are(const std::vector<test::ZipItem>& items) const {
        for (const auto& item : items) {
            const auto path = m_folders.game / item.name;
            if (item.name.ends_with(".ini") ? !fs::exists(path)
                                            : test::read_file(path) != item.bytes) {
                return ::testing::AssertionFailure() << item.name << " is not the release's";
            }
        }
        return ::testing::AssertionSuccess();
    }

    void install_old_mod() const { m_folders.install_old_mod(*m_site); }
    fs::path game() const { return m_folders.game; }

    fs::path archive() const { return m_folders.game / "Data/patch-Z.MPQ"; }
    fs::path partial() const { return m_folders.game / "Morvathen/download/patch-Z.part"; }
    test::HttpsSite& site() { return m_site->site(); }
    const test::ScenarioSite& scenario() const { return *m_site; }

private:
    // The Windows host's data and state folders are the prefix's, shared by every run in it.
    void clear_windows_folders() {
        const std::string app_id = make_site_config("https://localhost", "").app_id();
        std::error_code ignored;
        fs::remove_all(m_wine->app_data() / "Roaming" / app_id, ignored);
        fs::remove_all(m_wine->app_data() / "Local" / app_id, ignored);
    }

    std::optional<WineSetting> m_wine;
    std::unique_ptr<test::ScenarioSite> m_site;
    test::RunFolders m_folders;
};

TEST_P(HostScenario, RefreshFindsTheSiteOnline) {
    auto host = start_host();
    ASSERT_TRUE(set_prefs(*host, {{"duskglass", false}}));
    const auto status = host->call("status", {{"refresh", true}}, 180s);
    ASSERT_TRUE(status) << host->transcript();
    ASSERT_TRUE(status->contains("ok")) << dump_compact(*status);
    const Json& snapshot = (*status)["ok"];
    EXPECT_EQ(snapshot["online"], true) << host->transcript();
    EXPECT_EQ(snapshot["platform"], windows() ? "windows" : "linux");
    EXPECT_EQ(snapshot["feed"]["realms"].size(), 3u);
    EXPECT_EQ(snapshot["game"]["ok"], true) << dump_compact(snapshot["game"]);
    EXPECT_EQ(host->finish(), 0);
}

TEST_P(HostScenario, PlayDownloadsTheRealmsArchive) {
    auto host = start_host();
    ASSERT_TRUE(set_prefs(*host, {{"duskglass", false}, {"realm", "morvathen"}}));
    const Json played = play(*host);
    EXPECT_TRUE(played.contains("ok")) << dump_compact(played) << "\n" << host->transcript();
    EXPECT_EQ(sha256_file_hex(archive()).value_or(""), scenario().archive_digest());
    EXPECT_EQ(site().requests_to("/patches/patch-Z.MPQ").size(), 1u);
    EXPECT_FALSE(fs::exists(partial()));
    EXPECT_EQ(host->finish(), 0);
}

TEST_P(HostScenario, ACutTransferResumesWithRange) {
    constexpr std::uint64_t cut = 1000 * 1000;
    const std::uint64_t size = scenario().sizes().archive;
    site().set(
        "/patches/patch-Z.MPQ",
        {.content_type = "application/octet-stream", .pattern_size = size, .cut_after = cut});
    auto host = start_host();
    ASSERT_TRUE(set_prefs(*host, {{"duskglass", false}, {"realm", "morvathen"}}));
    const Json first = play(*host);
    ASSERT_TRUE(first.contains("err")) << dump_compact(first);
    EXPECT_EQ(first["err"], "downloadCut|patch-Z.MPQ");
    EXPECT_FALSE(fs::exists(archive()));

    site().set("/patches/patch-Z.MPQ",
               {.content_type = "application/octet-stream", .pattern_size = size});
    const Json second = play(*host);
    EXPECT_TRUE(second.contains("ok")) << dump_compact(second) << "\n" << host->transcript();
    const auto requests = site().requests_to("/patches/patch-Z.MPQ");
    ASSERT_EQ(requests.size(), 2u);
    const auto range = requests[1].header("Range");
    ASSERT_TRUE(range.has_value());
    // The resume starts where the kept piece ends, whatever the cut let through.
    EXPECT_TRUE(range->starts_with("bytes=")) << *range;
    EXPECT_NE(*range, "bytes=0-");
    EXPECT_EQ(sha256_file_hex(archive()).value_or(""), scenario().archive_digest());
    EXPECT_EQ(host->finish(), 0);
}

TEST_P(HostScenario, ADamagedDownloadIsRefused) {
    const std::uint64_t size = scenario().sizes().archive;
    // The right length of the wrong bytes.
    site().set("/patches/patch-Z.MPQ",
               {.content_type = "application/octet-stream", .body = test::pattern_bytes(1, size)});
    auto host = start_host();
    ASSERT_TRUE(set_prefs(*host, {{"duskglass", false}, {"realm", "morvathen"}}));
    const Json played = play(*host);
    EXPECT_EQ(played.value("err", ""), "damaged|patch-Z.MPQ") << dump_compact(played);
    EXPECT_FALSE(fs::exists(archive()));
    EXPECT_FALSE(fs::exists(partial()));
    EXPECT_EQ(host->finish(), 0);
}

TEST_P(HostScenario, ARealmSwitchDownloadsNothing) {
    auto host = start_host();
    ASSERT_TRUE(set_prefs(*host, {{"duskglass", false}, {"realm", "morvathen"}}));
    ASSERT_TRUE(play(*host).contains("ok"));
    ASSERT_TRUE(fs::exists(archive()));

    // The bare realm sets the archive aside; going back brings the same file back.
    ASSERT_TRUE(set_prefs(*host, {{"realm", "bare"}}));
    const Json bare = play(*host);
    EXPECT_TRUE(bare.contains("ok")) << dump_compact(bare) << "\n" << host->transcript();
    EXPECT_FALSE(fs::exists(archive()));
    ASSERT_TRUE(set_prefs(*host, {{"realm", "morvathen"}}));
    const Json back = play(*host);
    EXPECT_TRUE(back.contains("ok")) << dump_compact(back) << "\n" << host->transcript();
    EXPECT_EQ(sha256_file_hex(archive()).value_or(""), scenario().archive_digest());
    EXPECT_EQ(site().requests_to("/patches/patch-Z.MPQ").size(), 1u);
    EXPECT_EQ(host->finish(), 0);
}

// An earlier release in the folder: the new one replaces it, the rollback brings it back from its
// backup, the uninstall removes it.
TEST_P(HostScenario, TheModUpdatesRollsBackAndUninstalls) {
    install_old_mod();
    auto host = start_host();
    ASSERT_TRUE(set_prefs(*host, mod_prefs()));
    const auto installed = host->call("install_duskglass", Json::object(), 180s);
    ASSERT_TRUE(installed) << host->transcript();
    EXPECT_TRUE(installed->contains("ok")) << dump_compact(*installed) << "\n"
                                           << host->transcript();
    EXPECT_TRUE(mod_files_are(scenario().new_items()));
    EXPECT_EQ(test::read_file(game() / "Morvathen/duskglass.txt"), "0.7.1");

    const auto rolled_back = host->call("rollback_duskglass", Json::object(), 180s);
    ASSERT_TRUE(rolled_back) << host->transcript();
    EXPECT_TRUE(rolled_back->contains("ok")) << dump_compact(*rolled_back);
    EXPECT_TRUE(mod_files_are(scenario().old_items()));

    const auto uninstalled = host->call("uninstall_duskglass", Json::object(), 180s);
    ASSERT_TRUE(uninstalled) << host->transcript();
    EXPECT_TRUE(uninstalled->contains("ok")) << dump_compact(*uninstalled);
    for (const auto& item : scenario().old_items()) {
        EXPECT_FALSE(fs::exists(game() / item.name)) << item.name;
    }
    EXPECT_EQ(host->finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(, HostScenario,
                         testing::Values(HostKind::this_system, HostKind::windows_under_wine),
                         kind_name);

}  // namespace
}  // namespace morvathen
