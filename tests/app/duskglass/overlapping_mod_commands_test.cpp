// The player's mod commands arriving while a job's install is held inside its staged install,
// through the real command table: settings written meanwhile survive the install, and the
// commands that would take the staging away or complete it themselves are refused.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

#include "app/duskglass/install.hpp"
#include "core/basics/sha256.hpp"
#include "core/duskglass/installed_state.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

constexpr auto k_hold_limit = std::chrono::seconds(60);

// Holds a job's install at one of its probe points until let go.
class HeldInstall {
public:
    explicit HeldInstall(std::string point) : m_point(std::move(point)) {}

    std::function<bool(std::string_view)> probe() {
        return [this](std::string_view point) {
            if (point == m_point) {
                std::unique_lock lock(m_mutex);
                m_reached = true;
                m_changed.notify_all();
                m_changed.wait_for(lock, k_hold_limit, [this] { return m_let_go; });
            }
            return true;
        };
    }
    bool wait_reached() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, k_hold_limit, [this] { return m_reached; });
    }
    void let_go() {
        std::lock_guard lock(m_mutex);
        m_let_go = true;
        m_changed.notify_all();
    }

private:
    std::string m_point;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_let_go = false;
};

std::vector<test::ZipItem> release(const std::string& version) {
    return test::release_items(version, "[MistShade]\r\nFog=" + version + "\r\n",
                               {{"Duskglass/textures.bin", "textures " + version},
                                {"Duskglass/" + version + ".txt", version}});
}

struct Overlap {
    const char* name;
    const char* point;  // where the install is held
    const char* command;
    Json args = Json::object();
    // What the command answers: its error text, or a value of its answer checked by `answered`.
    std::optional<std::string> refused;
    std::function<void(const Json& answer)> answered;
    // The player's settings file after the install.
    std::string settings;
};

// Names the case in test lists, where the bytes of the record would stand.
void PrintTo(const Overlap& overlap, std::ostream* out) {
    *out << overlap.name;
}

class OverlappingModCommands : public ::testing::TestWithParam<Overlap> {
protected:
    OverlappingModCommands() : m_app(m_site.config()), m_game(m_app.temp() / "game") {
        test::make_client(m_game);
        const auto old_package = m_app.temp() / "old.zip";
        test::write_zip(old_package, release("0.7.0"));
        EXPECT_TRUE(duskglass::install_package(m_game, old_package,
                                               *duskglass::parse_mod_version("0.7.0")));

        const std::string package = test::zip_bytes(release("0.7.1"));
        m_site.set(
            "/patches/launcher/launcher.json",
            {.body = dump_compact(
                 Json{{"realmlist", "logon.test"},
                      {"patchesUrl", m_site.base() + "/patches/"},
                      {"duskglass", {{"stable", m_site.base() + "/patches/duskglass/latest.json"}}},
                      {"realms",
                       {{{"id", "morvathen"},
                         {"name", "Morvathen"},
                         {"patches", Json::array()},
                         {"image", "x"}}}}})});
        m_site.set("/patches/duskglass/latest.json",
                   {.body = dump_compact(
                        Json{{"version", "0.7.1"},
                             {"date", "2026-11-06 18:00"},
                             {"url", m_site.base() + "/patches/duskglass/Duskglass-0.7.1.zip"},
                             {"size", package.size()},
                             {"sha256", sha256_hex(package)},
                             {"notes", ""},
                             {"source", m_site.base() + "/src.zip"},
                             {"credits", ""}})});
        m_site.set("/patches/duskglass/Duskglass-0.7.1.zip",
                   {.content_type = "application/zip", .body = package});
        EXPECT_TRUE(m_app.call("set_prefs", {{"prefs", {{"gameDir", m_game.string()}}}}));
    }

    std::string log() const { return test::read_file(m_app.log_folder() / "launcher.log"); }

    test::HttpsSite m_site;
    test::TestApp m_app;
    fs::path m_game;
};

TEST_P(OverlappingModCommands, TheInstallEndsWholeAndThePlayerLosesNothing) {
    const Overlap& overlap = GetParam();
    HeldInstall held(overlap.point);
    m_app.state().install_probe = held.probe();
    auto install = std::async(std::launch::async, [&] { return m_app.call("install_duskglass"); });
    if (!held.wait_reached()) {
        held.let_go();
        FAIL() << "the install did not reach " << overlap.point << "; the log:\n" << log();
    }

    const auto answer = m_app.call(overlap.command, overlap.args);
    held.let_go();
    const auto installed = install.get();

    if (overlap.refused) {
        EXPECT_EQ(answer, std::unexpected(*overlap.refused));
    } else {
        ASSERT_THAT(answer, test::IsOk());
        overlap.answered(*answer);
    }
    ASSERT_TRUE(installed) << installed.error() << "\nthe log:\n" << log();
    EXPECT_EQ(duskglass::installed_version(m_game), duskglass::parse_mod_version("0.7.1"));
    for (const auto& [file, bytes] : std::vector<std::pair<const char*, const char*>>{
             {"Duskglass/textures.bin", "textures 0.7.1"},
             {"Duskglass/0.7.1.txt", "0.7.1"},
             {"Morvathen/backup/Duskglass-0.7.0/Duskglass/textures.bin", "textures 0.7.0"}}) {
        EXPECT_EQ(test::read_file(m_game / file), bytes) << file;
    }
    EXPECT_FALSE(fs::exists(m_game / "Morvathen/hold.txt"));
    EXPECT_FALSE(fs::exists(m_game / "Morvathen/install"));
    EXPECT_EQ(test::read_file(m_game / "MistShade.ini"), overlap.settings);
    EXPECT_TRUE(m_app.state().prefs().duskglass);
}

INSTANTIATE_TEST_SUITE_P(
    HeldInstall, OverlappingModCommands,
    ::testing::Values(
        Overlap{.name = "SettingsWrittenAfterTheMergeAreSetAfterTheCommit",
                .point = "backup placed",
                .command = "write_settings",
                .args = {{"values", {{"fog", "mine"}, {"Lantern", "2"}}}},
                .answered =
                    [](const Json& record) {
                        // Shown as the file will read once they are set, in its spelling.
                        EXPECT_EQ(record["values"]["Fog"], "mine");
                        EXPECT_EQ(record["values"]["Lantern"], "2");
                        EXPECT_FALSE(record["values"].contains("fog"));
                    },
                // The switches are staged with the install; the player's new key follows them.
                .settings = "[MistShade]\r\nFog=mine\r\nEnable=1\r\nPlainGame=0\r\nLantern=2\r\n"},
        Overlap{.name = "UninstallWaitsForTheInstall",
                .point = "committed",
                .command = "uninstall_duskglass",
                .refused = "busy|",
                .settings = "[MistShade]\r\nFog=0.7.1\r\nEnable=1\r\nPlainGame=0\r\n"},
        Overlap{.name = "RollbackWaitsForTheInstall",
                .point = "committed",
                .command = "rollback_duskglass",
                .refused = "busy|",
                .settings = "[MistShade]\r\nFog=0.7.1\r\nEnable=1\r\nPlainGame=0\r\n"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
}  // namespace morvathen
