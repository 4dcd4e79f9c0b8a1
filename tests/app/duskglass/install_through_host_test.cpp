#include <gtest/gtest.h>

#include "core/basics/sha256.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/https_site.hpp"

namespace morvathen {
namespace {

using test::HttpsSite;

// The stand-in extraction tool, run by /bin/sh as the game's runner: it writes both data files.
constexpr std::string_view k_tool =
    "echo \"extracting ${14}\"\n: > \"$PWD/lampdata.bin\"\n: > \"$PWD/liquiddata.bin\"\n";

std::string release_record(const HttpsSite& site, const std::string& package) {
    return dump_compact(Json{{"version", "0.7.1"},
                             {"date", "2026-11-06 18:00"},
                             {"url", site.base() + "/patches/duskglass/Duskglass-0.7.1.zip"},
                             {"size", package.size()},
                             {"sha256", sha256_hex(package)},
                             {"notes", "Softer fog."},
                             {"source", site.base() + "/src.zip"},
                             {"credits", "The Duskglass authors"}});
}

TEST(DuskglassThroughHost, InstallDownloadsInstallsAndRunsSetup) {
    HttpsSite site;
    const std::string package =
        test::zip_bytes(test::release_items("0.7.1", "[MistShade]\r\nEnable=0\r\nFog=0.3\r\n",
                                            {{"Duskglass/lamp_extract.exe", std::string(k_tool)}}));
    site.set("/patches/launcher/launcher.json",
             {.body = R"({"realmlist": "logon.test", "patchesUrl": ")" + site.base() +
                      R"(/patches/", "duskglass": {"stable": ")" + site.base() +
                      R"(/patches/duskglass/latest.json"}, "realms": [{"id": "morvathen",
                      "name": "Morvathen", "patches": [], "image": "x"}]})"});
    site.set("/patches/duskglass/latest.json", {.body = release_record(site, package)});
    site.set("/patches/duskglass/Duskglass-0.7.1.zip",
             {.content_type = "application/zip", .body = package});

    test::TempFolder game;
    test::make_client(game.path(), {.locale = "deDE"});
    test::HostProcess host(
        {{"MORVATHEN_SITE", site.base()}, {"MORVATHEN_CA_FILE", site.ca_file().string()}});
    const auto prefs = host.call("set_prefs", {{"prefs",
                                                {{"gameDir", game.path().string()},
                                                 {"startWith", "/bin/sh"},
                                                 {"duskglass", false},
                                                 {"pendingPreset", "performance"}}}});
    ASSERT_TRUE(prefs && prefs->contains("ok")) << (prefs ? dump_compact(*prefs) : "no answer");

    const auto installed = host.call("install_duskglass");
    ASSERT_TRUE(installed);
    ASSERT_EQ(*installed, (Json{{"id", (*installed)["id"]}, {"ok", nullptr}}))
        << dump_compact(*installed);

    // Progress: the download, then the setup (other steps of the plan aside).
    std::vector<std::string> steps;
    for (const auto& event : host.events()) {
        if (event.value("event", "") != "progress") {
            continue;
        }
        const auto& progress = event["payload"];
        const std::string step = progress["step"];
        if ((step == "duskglass" || step == "setup") && (steps.empty() || steps.back() != step)) {
            steps.push_back(step);
            EXPECT_EQ(progress["name"], "Duskglass");
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"duskglass", "setup"}));
    EXPECT_EQ(test::read_file(game / "Duskglass/setup.log"), "extracting deDE\n");
    EXPECT_TRUE(std::filesystem::exists(game / "lampdata.bin"));
    EXPECT_FALSE(std::filesystem::exists(game / "Morvathen/download/Duskglass-0.7.1.zip"));
    EXPECT_EQ(test::read_file(game / "Morvathen/duskglass.txt"), "0.7.1");

    const auto status = host.call("status", {{"refresh", false}});
    ASSERT_TRUE(status);
    const Json& snapshot = (*status)["ok"];
    EXPECT_EQ(snapshot["prefs"]["duskglass"], true);
    EXPECT_EQ(snapshot["prefs"]["pendingPreset"], nullptr);
    EXPECT_EQ(snapshot["duskglass"]["installed"], "0.7.1");
    EXPECT_EQ(snapshot["duskglass"]["enabled"], true);
    EXPECT_EQ(snapshot["duskglass"]["held"], false);
    EXPECT_EQ(snapshot["duskglass"]["available"]["version"], "0.7.1");

    const auto settings = host.call("read_settings");
    ASSERT_TRUE(settings && settings->contains("ok")) << dump_compact(*settings);
    const Json& record = (*settings)["ok"];
    EXPECT_TRUE(record["schema"].is_object());
    EXPECT_TRUE(record["presets"].is_object());
    EXPECT_EQ(record["values"]["Enable"], "1");
    EXPECT_EQ(record["values"]["PlainGame"], "0");
    EXPECT_EQ(record["values"]["LampCount"], "12");  // the pending preset, applied once
    EXPECT_EQ(record["values"]["Fog"], "0.3");
    EXPECT_EQ(record["path"], (game / "MistShade.ini").string());

    const auto written = host.call("write_settings", {{"values", {{"Fog", "0.8"}}}});
    ASSERT_TRUE(written && written->contains("ok")) << dump_compact(*written);
    EXPECT_NE(test::read_file(game / "MistShade.ini").find("\r\nFog=0.8\r\n"), std::string::npos);
    EXPECT_EQ(host.finish(), 0);
}

}  // namespace
}  // namespace morvathen
