// The real launcher window under a private X server: the page paints its frame, commands and
// events cross the bridge, the view stays on the page, a second start raises the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/site/site_config.hpp"
#include "core/basics/json.hpp"
#include "tests/support/file_text.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/notification_service.hpp"
#include "tests/support/spawned_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/xvfb_display.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Loaded under the sanitizers the window starts slowly; these are limits, not expectations.
constexpr auto k_start_limit = 90s;
constexpr auto k_step_limit = 30s;

// Runs in the page once it has loaded; each step reports to the test through the hook.
constexpr const char* k_page_script = R"js(
(async () => {
  const hook = window.webkit.messageHandlers.test;
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  const until = async (check, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
      const value = check();
      if (value) return value;
    }
    return null;
  };
  const invoke = (cmd, args) =>
    window.webkit.messageHandlers.invoke.postMessage({ cmd, args }).then((text) => JSON.parse(text));

  const bar = await until(() => document.querySelector(".titlebar"), 20000);
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const { site, platform, mode } = window.__morvathen;
  hook.postMessage({ step: "frame", title: bar && bar.textContent, site, platform, mode });

  const status = await invoke("status", { refresh: false });
  const unknown = await invoke("no_such_command", {});
  const wrongType = await invoke("status", { refresh: "true" });
  const badPicker = await window.webkit.messageHandlers.dialog.postMessage({ kind: "drive" });
  hook.postMessage({ step: "calls", version: status.ok && status.ok.launcherVersion,
                     statusErr: status.err || null, unknown, wrongType, badPicker });

  const seen = [];
  const deliver = window.__morvathen.dispatch;
  window.__morvathen.dispatch = (name, payload) => {
    seen.push([name, payload]);
    if (deliver) deliver(name, payload);
  };
  hook.postMessage({ emit: "crash-sent", payload: 4242 });
  const toast = await until(() => document.body.innerText.includes("#4242"), 10000);
  hook.postMessage({ step: "event", seen, toast: Boolean(toast) });

  const opened = window.open("https://example.com/");
  location.href = "https://example.com/";
  await sleep(1500);
  hook.postMessage({ step: "navigation", href: location.href, opened: opened !== null });
})();
)js";

fs::path make_temp_folder(const std::string& name) {
    auto folder =
        fs::temp_directory_path() /
        (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    return folder;
}

// Distinct colours of a binary PPM picture; 0 when it cannot be read.
std::size_t distinct_colours(const fs::path& ppm) {
    std::ifstream file(ppm, std::ios::binary);
    std::string magic;
    std::size_t width = 0, height = 0, depth = 0;
    if (!(file >> magic >> width >> height >> depth) || magic != "P6" || depth != 255) {
        return 0;
    }
    file.get();
    std::set<std::uint32_t> colours;
    std::vector<unsigned char> row(width * 3);
    for (std::size_t y = 0; y < height && file.read(reinterpret_cast<char*>(row.data()),
                                                    static_cast<std::streamsize>(row.size()));
         ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            colours.insert(static_cast<std::uint32_t>(row[x * 3] << 16 | row[x * 3 + 1] << 8 |
                                                      row[x * 3 + 2]));
        }
    }
    return colours.size();
}

class LauncherWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (m_display.name().empty()) {
            GTEST_SKIP() << "Xvfb could not start";
        }
        m_folder = make_temp_folder("morvathen-window");
        fs::create_directories(m_folder / "home");
        fs::create_directories(m_folder / "runtime");
        fs::permissions(m_folder / "runtime", fs::perms::owner_all);
    }

    void TearDown() override {
        m_launcher.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::map<std::string, std::string> environment() const {
        auto environment = test::base_environment();
        environment["DISPLAY"] = m_display.name();
        environment["HOME"] = (m_folder / "home").string();
        environment["XDG_RUNTIME_DIR"] = (m_folder / "runtime").string();
        // A site that refuses at once: the page's own refresh must not wait on a network.
        environment["MORVATHEN_SITE"] = "https://127.0.0.1:9";
        // GTK and its libraries keep memory until the end on purpose.
        environment["ASAN_OPTIONS"] = "detect_leaks=0";
        for (const auto& [name, value] : m_extra_environment) {
            environment[name] = value;
        }
        return environment;
    }

    std::unique_ptr<test::SpawnedProcess> start(const std::string& script,
                                                const std::vector<std::string>& arguments = {}) {
        auto environment = this->environment();
        if (!script.empty()) {
            environment["MORVATHEN_TEST_SCRIPT"] = script;
        }
        std::vector<std::string> command = {MORVATHEN_SHELL_BINARY};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<test::SpawnedProcess>(test::SpawnedProcess::Options{
            .arguments = command,
            .environment = environment,
            .stderr_file = m_folder / "launcher.stderr",
            .extra_fd = -1,
        });
    }

    // The first line the launcher prints that satisfies `wanted`.
    std::optional<Json> wait_for(const std::function<bool(const Json&)>& wanted,
                                 std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const auto line = m_launcher->read_line(left);
            if (!line) {
                break;
            }
            auto json = parse_json(*line);
            if (json && json->is_object() && wanted(*json)) {
                return *json;
            }
        }
        return std::nullopt;
    }

    std::optional<Json> wait_for_step(const std::string& step, std::chrono::milliseconds limit) {
        const auto report = wait_for(
            [&](const Json& line) {
                return line.contains("report") && line["report"].is_object() &&
                       line["report"].value("step", "") == step;
            },
            limit);
        return report ? std::optional<Json>((*report)["report"]) : std::nullopt;
    }

    std::string launcher_errors() const { return test::file_text(m_folder / "launcher.stderr"); }

    test::XvfbDisplay m_display;
    fs::path m_folder;
    std::map<std::string, std::string> m_extra_environment;
    std::unique_ptr<test::SpawnedProcess> m_launcher;
};

TEST_F(LauncherWindow, PagePaintsItsFrame) {
    m_launcher = start(k_page_script);
    const auto frame = wait_for_step("frame", k_start_limit);
    ASSERT_TRUE(frame) << launcher_errors();
    EXPECT_NE((*frame)["title"].get<std::string>().find("MORVATHEN"), std::string::npos);
    EXPECT_EQ((*frame)["site"], "https://127.0.0.1:9");
    EXPECT_EQ((*frame)["platform"], "linux");
    EXPECT_EQ((*frame)["mode"], "shell");

    // A window that shows only its background has a handful of colours; the painted frame,
    // with its logo, gold title and gradients, has hundreds. The page reports its frame before
    // the compositor has put it on the screen, which takes seconds on a loaded machine.
    const auto shot = m_folder / "window.ppm";
    std::size_t colours = 0;
    int shots = 0;
    for (const auto give_up = std::chrono::steady_clock::now() + k_step_limit;
         colours <= 200 && std::chrono::steady_clock::now() < give_up; ++shots) {
        test::SpawnedProcess import({
            .arguments = {"/usr/bin/import", "-display", m_display.name(), "-window", "root",
                          "-depth", "8", "ppm:" + shot.string()},
            .environment = test::base_environment(),
            .stderr_file = {},
            .extra_fd = -1,
        });
        ASSERT_EQ(import.wait(k_step_limit), 0);
        colours = distinct_colours(shot);
    }
    EXPECT_GT(colours, 200u) << "the last of " << shots << " screenshots in "
                             << k_step_limit.count() << " s had " << colours << " colours";
    if (const char* keep = std::getenv("MORVATHEN_KEEP_SCREENSHOT")) {
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    }
}

TEST_F(LauncherWindow, CommandsCrossTheBridge) {
    m_launcher = start(k_page_script);
    const auto calls = wait_for_step("calls", k_start_limit);
    ASSERT_TRUE(calls) << launcher_errors();
    EXPECT_EQ((*calls)["version"], "0.1.40");
    EXPECT_TRUE((*calls)["statusErr"].is_null());
    // Rejected by the shell before any body runs, still answered as the page expects.
    for (const char* name : {"unknown", "wrongType"}) {
        SCOPED_TRACE(name);
        const Json& reply = (*calls)[name];
        ASSERT_TRUE(reply.contains("err"));
        EXPECT_TRUE(reply["err"].is_string());
        EXPECT_FALSE(reply.contains("ok"));
    }
    // A picker the shell does not know answers as a cancelled one.
    EXPECT_EQ((*calls)["badPicker"], "null");
}

TEST_F(LauncherWindow, EventReachesThePage) {
    m_launcher = start(k_page_script);
    const auto event = wait_for_step("event", k_start_limit);
    ASSERT_TRUE(event) << launcher_errors();
    EXPECT_EQ((*event)["seen"], Json::parse(R"([["crash-sent", "4242"]])"));
    EXPECT_EQ((*event)["toast"], true);
}

TEST_F(LauncherWindow, ViewStaysOnThePage) {
    m_launcher = start(k_page_script);
    const auto navigation = wait_for_step("navigation", k_start_limit);
    ASSERT_TRUE(navigation) << launcher_errors();
    EXPECT_EQ((*navigation)["href"], "morvathen://app/index.html");
    EXPECT_EQ((*navigation)["opened"], false);
}

TEST_F(LauncherWindow, SecondStartRaisesTheFirstAndExits) {
    m_launcher = start(k_page_script);
    ASSERT_TRUE(wait_for_step("frame", k_start_limit)) << launcher_errors();

    auto second = start("");
    EXPECT_EQ(second->wait(k_step_limit), 0);
    EXPECT_TRUE(wait_for([](const Json& line) { return line.contains("raised"); }, k_step_limit));

    // Still exactly one launcher window on the display.
    test::SpawnedProcess windows({
        .arguments = {"/usr/bin/xwininfo", "-display", m_display.name(), "-root", "-children"},
        .environment = test::base_environment(),
        .stderr_file = {},
        .extra_fd = -1,
    });
    std::size_t count = 0;
    while (const auto line = windows.read_line(k_step_limit)) {
        count += line->find("\"Morvathen\": (") != std::string::npos ? 1u : 0u;
    }
    EXPECT_EQ(count, 1u);
}

// Reports twice a second what the page shows of a play: the realm, and whether a failure or the
// unknown-realm sentence is on the page.
constexpr const char* k_play_watch_script = R"js(
(async () => {
  const hook = window.webkit.messageHandlers.test;
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  const invoke = (cmd, args) =>
    window.webkit.messageHandlers.invoke.postMessage({ cmd, args }).then((text) => JSON.parse(text));
  for (;;) {
    const status = await invoke("status", { refresh: false });
    const text = document.body.innerText;
    hook.postMessage({ step: "watch", realm: status.ok ? status.ok.prefs.realm : null,
                       failed: text.includes("Try again"),
                       unknown: text.includes("There is no realm named \u201catlantis\u201d") });
    await sleep(500);
  }
})();
)js";

// A desktop action's "Play on <realm>": the page switches to the realm and plays its own way, so
// that the play's failure (here a program that starts no game) shows on the page.
class DesktopPlayAction : public LauncherWindow {
protected:
    void SetUp() override {
        LauncherWindow::SetUp();
        if (IsSkipped()) {
            return;
        }
        test::make_client(m_folder / "game");
        const auto app_id = make_site_config("https://127.0.0.1:9").app_id();
        test::write_file(m_folder / "home" / ".config" / app_id / "prefs.json",
                         dump_compact(Json{{"gameDir", (m_folder / "game").string()},
                                           {"realm", "morvathen"},
                                           {"startWith", "/bin/false"}}));
    }

    // The first of the page's reports that satisfies `wanted`.
    std::optional<Json> wait_for_page(const std::function<bool(const Json&)>& wanted) {
        const auto line = wait_for(
            [&](const Json& seen) {
                return seen.contains("report") && seen["report"].value("step", "") == "watch" &&
                       wanted(seen["report"]);
            },
            k_start_limit);
        return line ? std::optional<Json>((*line)["report"]) : std::nullopt;
    }

    static bool played(const Json& page, const std::string& realm) {
        return page["realm"] == realm && page["failed"] == true;
    }
};

TEST_F(DesktopPlayAction, ANewLauncherPlaysTheRealmOnceThePageHasStarted) {
    m_launcher = start(k_play_watch_script, {"--play", "coldspire"});
    EXPECT_TRUE(wait_for_page([](const Json& page) { return played(page, "coldspire"); }))
        << launcher_errors();
}

TEST_F(DesktopPlayAction, TheRunningLauncherPlaysTheRealmALaterStartAsksFor) {
    m_launcher = start(k_play_watch_script);
    ASSERT_TRUE(wait_for_page([](const Json& page) { return page["realm"] == "morvathen"; }))
        << launcher_errors();

    auto second = start("", {"--play", "coldspire"});
    EXPECT_EQ(second->wait(k_step_limit), 0);
    EXPECT_TRUE(wait_for_page([](const Json& page) { return played(page, "coldspire"); }))
        << launcher_errors();
}

TEST_F(DesktopPlayAction, AnUnknownRealmIsSaidOnThePageAndNothingPlays) {
    m_launcher = start(k_play_watch_script);
    ASSERT_TRUE(wait_for_page([](const Json& page) { return page["realm"] == "morvathen"; }))
        << launcher_errors();

    auto second = start("", {"--play", "atlantis"});
    EXPECT_EQ(second->wait(k_step_limit), 0);
    const auto page = wait_for_page([](const Json& shown) { return shown["unknown"] == true; });
    ASSERT_TRUE(page) << launcher_errors();
    EXPECT_EQ((*page)["realm"], "morvathen");
    EXPECT_EQ((*page)["failed"], false);
}

TEST_F(LauncherWindow, ClosingFromThePageEndsTheProcess) {
    m_launcher = start(
        "window.webkit.messageHandlers.window.postMessage({ action: 'minimize' });"
        "window.webkit.messageHandlers.window.postMessage({ action: 'raise' });"
        "window.webkit.messageHandlers.window.postMessage({ action: 'close' });");
    EXPECT_EQ(m_launcher->wait(k_start_limit), 0) << launcher_errors();
}

// What the page asks to say while the window is in the background reaches the desktop's own
// notification service.
TEST_F(LauncherWindow, APageNotificationReachesTheDesktopsService) {
    test::NotificationService service;
    ASSERT_FALSE(service.address().empty()) << "no private session bus";
    m_extra_environment["DBUS_SESSION_BUS_ADDRESS"] = service.address();
    m_launcher = start(
        "window.webkit.messageHandlers.window.postMessage({ action: 'notify', title: 'Ready to "
        "play', body: 'patch-Z.MPQ was updated' });");
    const auto shown = service.wait_shown(k_start_limit);
    ASSERT_TRUE(shown) << "nothing was shown; the launcher said:\n" << launcher_errors();
    EXPECT_EQ(shown->summary, "Ready to play");
    EXPECT_EQ(shown->body, "patch-Z.MPQ was updated");
}

TEST_F(LauncherWindow, WithoutADisplayItSaysSoAndFails) {
    auto environment = this->environment();
    environment.erase("DISPLAY");
    test::SpawnedProcess launcher({
        .arguments = {MORVATHEN_SHELL_BINARY},
        .environment = environment,
        .stderr_file = m_folder / "launcher.stderr",
        .extra_fd = -1,
    });
    const auto status = launcher.wait(k_step_limit);
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
    EXPECT_NE(launcher_errors().find("the launcher could not start"), std::string::npos);
}

}  // namespace
}  // namespace morvathen
