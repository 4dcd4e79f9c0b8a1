// The Debian package made from this build: its desktop entry and metainfo validate, and the
// launcher unpacked from it starts against the demo site and paints its first frame. And what
// the script takes from a build folder, and which folders it refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/site/site_client.hpp"
#include "core/basics/json.hpp"
#include "tests/support/file_text.hpp"
#include "tests/support/spawned_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/xvfb_display.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto k_limit = 180s;

constexpr const char* k_frame_script = R"js(
(async () => {
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  for (const end = Date.now() + 60000; Date.now() < end && !document.querySelector(".titlebar");)
    await sleep(100);
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const bar = document.querySelector(".titlebar");
  window.webkit.messageHandlers.test.postMessage(
    { step: "frame", title: bar && bar.textContent, site: window.__morvathen.site });
})();
)js";

// The addresses of the metainfo's screenshots.
std::vector<std::string> screenshot_addresses(const std::string& metainfo) {
    std::vector<std::string> found;
    for (auto at = metainfo.find("<image>"); at != std::string::npos;
         at = metainfo.find("<image>", at + 1)) {
        const auto begin = at + std::string_view("<image>").size();
        found.push_back(metainfo.substr(begin, metainfo.find("</image>", begin) - begin));
    }
    return found;
}

// The body of `address` at the site, or the failure's text.
std::string fetched(const SiteConfig& site, const std::string& address) {
    auto request = site::SiteRequest::open(site, address, site::RequestKind::document);
    if (!request) {
        return request.error().chain_text();
    }
    std::string body;
    request->on_body([&body](std::string_view chunk) -> Result<> {
        body += chunk;
        return {};
    });
    auto status = request->perform();
    if (!status) {
        return status.error().chain_text();
    }
    return *status == 200 ? body : "status " + std::to_string(*status);
}

// Runs a program to its end; answers its exit status and what it printed.
std::pair<int, std::string> run(const std::vector<std::string>& arguments, const fs::path& log) {
    test::SpawnedProcess process({.arguments = arguments,
                                  .environment = test::base_environment(),
                                  .stderr_file = log,
                                  .extra_fd = -1});
    std::string printed;
    while (const auto line = process.read_line(k_limit)) {
        printed += *line + "\n";
    }
    const auto status = process.wait(k_limit);
    return {status.value_or(-1), printed + test::file_text(log)};
}

// A build folder as CMake leaves it, with the cache entries the script reads and a small real
// program in place of each of ours (the script strips them and reads their libraries).
void fake_build(const fs::path& build, const std::string& cache_entries) {
    test::write_file(build / "CMakeCache.txt",
                     "MORVATHEN_SITE:STRING=https://morvathen.example\n" + cache_entries);
    for (const auto* program :
         {"morvathen", "morvathen-publish", "morvathen-demo-site", "morvathen-demo-game"}) {
        fs::copy_file("/usr/bin/true", build / "bin" / program);
    }
    test::write_file(build / "bin/demo-site/patches/launcher/launcher.json", "{}\n");
}

TEST(MakePackage, ShipsTheDemoProgramsOnlyFromADemoBuild) {
    struct Case {
        std::string name;
        std::string cache;
        bool demo_programs;
    };
    const std::vector<Case> cases = {
        {"demo build", "MORVATHEN_DEMO_BUILD:INTERNAL=ON\nMORVATHEN_TEST_BUILD:BOOL=OFF\n", true},
        // The folder was a demo build before: its demo programs are still there.
        {"a real site's build",
         "MORVATHEN_DEMO_BUILD:INTERNAL=OFF\nMORVATHEN_TEST_BUILD:BOOL=OFF\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        fs::create_directories(folder / "build/bin");
        fake_build(folder / "build", c.cache);
        const auto [made, output] =
            run({MORVATHEN_SOURCE_DIR "/scripts/make-package.sh", (folder / "build").string(),
                 (folder / "out").string(), "--quick"},
                folder / "make.log");
        ASSERT_EQ(made, 0) << output;
        const std::string deb = output.substr(0, output.find('\n'));
        const auto [listed, contents] = run({"/usr/bin/dpkg-deb", "-c", deb}, folder / "c.log");
        ASSERT_EQ(listed, 0) << contents;
        EXPECT_NE(contents.find("./usr/bin/morvathen\n"), std::string::npos) << contents;
        EXPECT_NE(contents.find("./usr/bin/morvathen-publish\n"), std::string::npos) << contents;
        for (const auto* helper : {"morvathen-demo-site", "morvathen-demo-game",
                                   "demo-site/patches/launcher/launcher.json"}) {
            EXPECT_EQ(
                contents.find(std::string("./usr/lib/morvathen/") + helper) != std::string::npos,
                c.demo_programs)
                << contents;
        }
    }
}

TEST(MakePackage, RefusesABuildItCannotShip) {
    struct Case {
        std::string name;
        std::string cache;
        std::vector<std::string> options;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"test build",
         "MORVATHEN_DEMO_BUILD:INTERNAL=ON\nMORVATHEN_TEST_BUILD:BOOL=ON\n",
         {"--quick"},
         "is a test build (MORVATHEN_TEST_BUILD=ON)"},
        {"a build configured before it said its kind",
         "MORVATHEN_TEST_BUILD:BOOL=OFF\n",
         {"--quick"},
         "does not say whether it is a demo build; configure it again"},
        {"unknown option",
         "MORVATHEN_DEMO_BUILD:INTERNAL=ON\nMORVATHEN_TEST_BUILD:BOOL=OFF\n",
         {"--fast"},
         "unknown option --fast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        fs::create_directories(folder / "build/bin");
        fake_build(folder / "build", c.cache);
        std::vector<std::string> arguments = {MORVATHEN_SOURCE_DIR "/scripts/make-package.sh",
                                              (folder / "build").string(),
                                              (folder / "out").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto [made, output] = run(arguments, folder / "make.log");
        EXPECT_NE(made, 0) << output;
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
        EXPECT_TRUE(!fs::exists(folder / "out") || fs::is_empty(folder / "out")) << "nothing made";
    }
}

TEST(DebianPackage, UnpackedLauncherStartsAgainstTheDemoSite) {
#ifndef MORVATHEN_DEMO_BUILD
    GTEST_SKIP() << "not a demo build";
#endif
    test::XvfbDisplay display;
    if (display.name().empty()) {
        GTEST_SKIP() << "Xvfb could not start";
    }
    test::TempDir folder;
    const auto [made, made_output] =
        run({MORVATHEN_SOURCE_DIR "/scripts/make-package.sh", MORVATHEN_BUILD_DIR,
             (folder / "out").string(), "--quick", "--test-build"},
            folder / "make.log");
    ASSERT_EQ(made, 0) << made_output;
    const std::string deb = made_output.substr(0, made_output.find('\n'));
    ASSERT_TRUE(fs::exists(deb)) << made_output;

    const fs::path root = folder / "root";
    const auto [unpacked, unpack_output] =
        run({"/usr/bin/dpkg-deb", "-x", deb, root.string()}, folder / "x.log");
    ASSERT_EQ(unpacked, 0) << unpack_output;
    const fs::path desktop = root / "usr/share/applications/example.morvathen.launcher.desktop";
    const fs::path metainfo = root / "usr/share/metainfo/example.morvathen.launcher.metainfo.xml";
    for (const auto& file :
         {desktop, metainfo, root / "usr/bin/morvathen",
          root / "usr/share/icons/hicolor/256x256/apps/example.morvathen.launcher.png",
          root / "usr/share/icons/hicolor/16x16/apps/example.morvathen.launcher.png",
          root / "usr/share/icons/hicolor/scalable/apps/example.morvathen.launcher.svg",
          root / "usr/share/man/man1/morvathen.1.gz"}) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    const auto [desktop_ok, desktop_output] =
        run({"/usr/bin/desktop-file-validate", desktop.string()}, folder / "d.log");
    EXPECT_EQ(desktop_ok, 0) << desktop_output;
    const auto [metainfo_ok, metainfo_output] =
        run({"/usr/bin/appstreamcli", "validate", "--no-net", metainfo.string()}, folder / "m.log");
    EXPECT_EQ(metainfo_ok, 0) << metainfo_output;

    fs::create_directories(folder / "home");
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    auto environment = test::base_environment();
    environment["DISPLAY"] = display.name();
    environment["HOME"] = (folder / "home").string();
    environment["XDG_RUNTIME_DIR"] = (folder / "runtime").string();
    environment["ASAN_OPTIONS"] = "detect_leaks=0";
    environment["MORVATHEN_TEST_SCRIPT"] = k_frame_script;
    test::SpawnedProcess launcher({.arguments = {(root / "usr/bin/morvathen").string()},
                                   .environment = environment,
                                   .stderr_file = folder / "launcher.stderr",
                                   .extra_fd = -1});
    std::optional<Json> frame;
    const auto deadline = std::chrono::steady_clock::now() + k_limit;
    while (!frame && std::chrono::steady_clock::now() < deadline) {
        const auto line = launcher.read_line(std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()));
        if (!line) {
            break;
        }
        auto json = parse_json(*line);
        if (json && json->is_object() && json->contains("report")) {
            frame = (*json)["report"];
        }
    }
    ASSERT_TRUE(frame) << test::file_text(folder / "launcher.stderr");
    EXPECT_NE((*frame)["title"].get<std::string>().find("MORVATHEN"), std::string::npos);
    const std::string served = (*frame)["site"].get<std::string>();
    EXPECT_TRUE(served.starts_with("https://127.0.0.1:"));

    // The metainfo's screenshots are the pictures the site serves (the demo site, here).
    const auto addresses = screenshot_addresses(test::file_text(metainfo));
    EXPECT_GE(addresses.size(), 4u);
    const SiteConfig site = make_site_config(
        served,
        (folder / "home/.config/example.morvathen.demo.launcher/demo-site/site.pem").string());
    for (const auto& address : addresses) {
        ASSERT_TRUE(address.starts_with(MORVATHEN_SITE "/")) << address;
        const std::string body =
            fetched(site, served + address.substr(std::string_view(MORVATHEN_SITE).size()));
        EXPECT_TRUE(body.starts_with("\x89PNG\r\n")) << address << ": " << body.substr(0, 200);
    }
    launcher.terminate();
}

}  // namespace
}  // namespace morvathen
