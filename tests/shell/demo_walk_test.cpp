// The demo as a new player meets it: the launcher of a build left at the default site starts its
// own demo site, finds the demo game, installs the mod, signs in as the demo account and plays;
// the demo game shows the realm, has the site confirm the ticket and the launcher sees it stop.
// Runs inside a private Secret Service (see tests/CMakeLists.txt) under a private X server.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/basics/json.hpp"
#include "tests/support/file_text.hpp"
#include "tests/support/spawned_process.hpp"
#include "tests/support/x_key_press.hpp"
#include "tests/support/xvfb_display.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Under the sanitizers on a loaded machine every step is slow; these are limits only.
constexpr auto k_step_limit = 180s;

// Each step reports to the test through the hook; "stop" waits for the test to end the game.
constexpr const char* k_walk_script = R"js(
(async () => {
  const hook = window.webkit.messageHandlers.test;
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  const invoke = (cmd, args) =>
    window.webkit.messageHandlers.invoke.postMessage({ cmd, args }).then((text) => JSON.parse(text));
  const until = async (check, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(250)) {
      const value = await check();
      if (value) return value;
    }
    return null;
  };
  const report = (step, payload) => hook.postMessage({ step, ...payload });
  try {
    const first = await invoke("status", { refresh: true });
    report("site", { online: first.ok && first.ok.online, site: window.__morvathen.site,
                     err: first.err || null });
    const found = await invoke("find_games", {});
    const game = (found.ok || []).find((check) => check.ok);
    report("found", { games: found.ok || found.err });
    if (!game) return;
    const chosen = await invoke("set_prefs", { prefs: { gameDir: game.path } });
    report("chosen", { err: chosen.err || null, game: chosen.ok && chosen.ok.game });
    const installed = await invoke("install_duskglass", {});
    const after = await invoke("status", { refresh: false });
    report("mod", { err: installed.err || null, duskglass: after.ok && after.ok.duskglass });
    const login = await invoke("account_login", { username: "demo", password: "demo", code: null });
    report("signedIn", { err: login.err || null, as: login.ok && login.ok.prefs.signedInAs });
    const played = invoke("play", { launch: true });
    const running = await until(async () => (await invoke("status", { refresh: false })).ok.running, 120000);
    report("running", { running: Boolean(running) });
    const answer = await played;
    report("played", { err: answer.err || null });
    // The test presses the mod's spot key in the game; the spot is there to report.
    const spots = await until(async () => { const listed = (await invoke("spots", {})).ok; return listed && listed.length ? listed : null; }, 120000);
    report("spotted", { spots });
    const stopped = await until(async () => !(await invoke("status", { refresh: false })).ok.running, 120000);
    report("stopped", { stopped: Boolean(stopped) });
  } catch (error) {
    report("failed", { error: String(error) });
  }
})();
)js";

class DemoWalk : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef MORVATHEN_DEMO_BUILD
        GTEST_SKIP() << "not a demo build";
#endif
        if (!std::getenv("MORVATHEN_TEST_SECRET_SERVICE")) {
            GTEST_SKIP() << "needs the private Secret Service of with-keyring.sh";
        }
        if (m_display.name().empty()) {
            GTEST_SKIP() << "Xvfb could not start";
        }
        m_home = std::getenv("HOME");
    }

    void TearDown() override {
        if (m_launcher) {
            m_launcher->terminate();
        }
    }

    std::unique_ptr<test::SpawnedProcess> start() {
        auto environment = test::base_environment();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                                 "DBUS_SESSION_BUS_ADDRESS", "MORVATHEN_TEST_SECRET_SERVICE"}) {
            if (const char* value = std::getenv(name)) {
                environment[name] = value;
            }
        }
        environment["DISPLAY"] = m_display.name();
        environment["ASAN_OPTIONS"] = "detect_leaks=0";
        environment["MORVATHEN_TEST_SCRIPT"] = k_walk_script;
        return std::make_unique<test::SpawnedProcess>(test::SpawnedProcess::Options{
            .arguments = {MORVATHEN_SHELL_BINARY},
            .environment = environment,
            .stderr_file = m_home / "launcher.stderr",
            .extra_fd = -1,
        });
    }

    std::optional<Json> wait_for_step(const std::string& step) {
        const auto deadline = std::chrono::steady_clock::now() + k_step_limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto line =
                m_launcher->read_line(std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()));
            if (!line) {
                break;
            }
            auto json = parse_json(*line);
            if (!json || !json->is_object() || !json->contains("report")) {
                continue;
            }
            const Json& report = (*json)["report"];
            m_seen += report.dump() + "\n";
            if (report.value("step", "") == step || report.value("step", "") == "failed") {
                return report;
            }
        }
        return std::nullopt;
    }

    // What a failed step shows: the steps seen, the launcher's messages and the game's log.
    std::string seen() const {
        return "steps:\n" + m_seen + "launcher:\n" + test::file_text(m_home / "launcher.stderr") +
               "game log:\n" + test::file_text(game_folder() / "Logs/demo-game.log");
    }

    fs::path game_folder() const {
        return m_home /
               ".config/example.morvathen.demo.launcher/wine-prefix/drive_c/Morvathen Demo";
    }

    test::XvfbDisplay m_display;
    fs::path m_home;
    std::string m_seen;
    std::unique_ptr<test::SpawnedProcess> m_launcher;
};

// The pid the demo game wrote in its log, or 0.
long game_pid(const std::string& log) {
    const auto at = log.rfind("pid ");
    return at == std::string::npos ? 0 : std::strtol(log.c_str() + at + 4, nullptr, 10);
}

TEST_F(DemoWalk, FromFirstStartToTheGameAndBack) {
    m_launcher = start();

    const auto site = wait_for_step("site");
    ASSERT_TRUE(site) << seen();
    EXPECT_EQ((*site)["online"], true) << seen();
    EXPECT_TRUE((*site)["site"].get<std::string>().starts_with("https://127.0.0.1:")) << seen();

    const auto chosen = wait_for_step("chosen");
    ASSERT_TRUE(chosen) << seen();
    ASSERT_TRUE((*chosen)["err"].is_null()) << seen();
    EXPECT_EQ((*chosen)["game"]["path"], game_folder().string()) << seen();
    EXPECT_EQ((*chosen)["game"]["ok"], true) << seen();

    const auto mod = wait_for_step("mod");
    ASSERT_TRUE(mod) << seen();
    EXPECT_TRUE((*mod)["err"].is_null()) << seen();
    EXPECT_EQ((*mod)["duskglass"]["installed"], "0.7.0") << seen();
    EXPECT_TRUE(fs::exists(game_folder() / "lampdata.bin")) << seen();

    const auto signed_in = wait_for_step("signedIn");
    ASSERT_TRUE(signed_in) << seen();
    EXPECT_EQ((*signed_in)["as"], "demo") << seen();

    const auto running = wait_for_step("running");
    ASSERT_TRUE(running) << seen();
    ASSERT_EQ((*running)["running"], true) << seen();

    // The game read the realm the launcher wrote and the site took the ticket it was handed.
    const auto log_path = game_folder() / "Logs/demo-game.log";
    const auto deadline = std::chrono::steady_clock::now() + k_step_limit;
    while (test::file_text(log_path).find("ticket ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
    }
    const std::string log = test::file_text(log_path);
    EXPECT_NE(log.find("realm Morvathen"), std::string::npos) << seen();
    EXPECT_NE(log.find("account demo"), std::string::npos) << seen();
    EXPECT_NE(log.find("ticket confirmed: Logged in as demo"), std::string::npos) << seen();
    EXPECT_TRUE(fs::exists(game_folder() / "Data/patch-Z.MPQ")) << seen();

    // The player marks a spot with the mod's key, with the client's screenshot beside it.
    const long pid = game_pid(log);
    ASSERT_GT(pid, 0) << seen();
    ASSERT_TRUE(test::press_keys_in_window(m_display.name(), static_cast<std::uint64_t>(pid),
                                           {"Control_L", "F5"}))
        << seen();
    const auto spotted = wait_for_step("spotted");
    ASSERT_TRUE(spotted) << seen();
    ASSERT_TRUE((*spotted)["spots"].is_array()) << seen();
    EXPECT_EQ((*spotted)["spots"][0]["number"], 1) << seen();
    EXPECT_TRUE((*spotted)["spots"][0]["screenshot"].is_string()) << seen();

    // The player quits the game; the launcher notices.
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    const auto stopped = wait_for_step("stopped");
    ASSERT_TRUE(stopped) << seen();
    EXPECT_EQ((*stopped)["stopped"], true) << seen();
}

}  // namespace
}  // namespace morvathen
