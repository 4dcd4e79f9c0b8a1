// The back end through the headless host, as the shells drive it: one process, its own files.
#include <gtest/gtest.h>

#include "core/basics/sha256.hpp"
#include "core/prefs/prefs.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using test::HostProcess;
using test::read_file;

fs::path prefs_file(const HostProcess& host) {
    const auto config = host.home() / ".config";
    for (const auto& entry : fs::directory_iterator(config)) {
        if (fs::exists(entry.path() / "prefs.json")) {
            return entry.path() / "prefs.json";
        }
    }
    return config / "missing";
}

TEST(Host, SetPrefsChangesOnlyWhatItIsGiven) {
    HostProcess host;
    ASSERT_TRUE(host.call("status", {{"refresh", false}}));  // setup is over once it answers
    const auto before = prefs_from_file_text(read_file(prefs_file(host)));
    ASSERT_EQ(before.install_id.size(), 32u);

    const auto changed = host.call("set_prefs", {{"prefs", {{"downloadLimit", 2000000}}}});
    ASSERT_TRUE(changed);
    ASSERT_TRUE(changed->contains("ok")) << dump_compact(*changed);
    EXPECT_EQ((*changed)["ok"]["prefs"]["downloadLimit"], 2000000);
    auto expected = before;
    expected.download_limit = 2000000;
    EXPECT_EQ(read_file(prefs_file(host)), prefs_file_text(expected));

    const auto refused = host.call("set_prefs", {{"prefs", {{"realm", nullptr}}}});
    ASSERT_TRUE(refused);
    EXPECT_TRUE((*refused)["err"].get<std::string>().starts_with("other|"))
        << dump_compact(*refused);
    EXPECT_EQ(read_file(prefs_file(host)), prefs_file_text(expected));
}

// A member named like the reader's own duplicate note is plain data: the host starts, and the
// member is ignored in the file and in set_prefs alike.
TEST(Host, StartsWithAnyMemberNameInItsPreferences) {
    test::TempDir config;
    const HostProcess::Environment environment{{"XDG_CONFIG_HOME", config.path().string()}};
    fs::path file;
    {
        HostProcess first(environment);
        ASSERT_TRUE(first.call("status", {{"refresh", false}}));
        ASSERT_EQ(first.finish(), 0);
        for (const auto& entry : fs::recursive_directory_iterator(config.path())) {
            if (entry.path().filename() == "prefs.json") {
                file = entry.path();
            }
        }
        ASSERT_FALSE(file.empty());
    }
    test::write_file(file, R"({"\u0000duplicate": ["realm"], "realm": "coldspire",
        "installId": "0123456789abcdef0123456789abcdef"})");

    HostProcess host(environment);
    const auto changed = host.call(
        "set_prefs", {{"prefs", {{std::string("\0duplicate", 10), 7}, {"downloadLimit", 5}}}});
    ASSERT_TRUE(changed);
    ASSERT_TRUE(changed->contains("ok")) << dump_compact(*changed);
    EXPECT_EQ((*changed)["ok"]["prefs"]["realm"], "coldspire");
    EXPECT_EQ((*changed)["ok"]["prefs"]["downloadLimit"], 5);
    EXPECT_EQ(prefs_from_file_text(read_file(file)).realm, "coldspire");
    EXPECT_EQ(host.finish(), 0);
}

// Saves sent at once all succeed, and the file ends as the record the host answers with.
TEST(Host, OverlappingPreferenceSavesLeaveOneWholeRecord) {
    HostProcess host;
    ASSERT_TRUE(host.call("status", {{"refresh", false}}));
    std::vector<int> ids;
    for (int i = 1; i <= 20; ++i) {
        ids.push_back(host.send("set_prefs", {{"prefs", {{"downloadLimit", i * 1000}}}}));
        ids.push_back(host.send(
            "set_prefs",
            {{"prefs", {{"accountName", std::string(static_cast<std::size_t>(i), 'a')}}}}));
    }
    for (const int id : ids) {
        const auto answer = host.wait_answer(id);
        ASSERT_TRUE(answer) << "no answer to " << id;
        EXPECT_TRUE(answer->contains("ok")) << dump_compact(*answer);
    }
    const auto status = host.call("status", {{"refresh", false}});
    ASSERT_TRUE(status && status->contains("ok"));
    const auto on_disk = prefs_from_file_text(read_file(prefs_file(host)));
    EXPECT_EQ(write_record(on_disk), (*status)["ok"]["prefs"]);
    // Each save changed one member of the record as it then was: both kinds survive.
    EXPECT_TRUE(on_disk.account_name && !on_disk.account_name->empty());
    EXPECT_NE(on_disk.download_limit, 0u);
    EXPECT_EQ(host.finish(), 0);
}

TEST(Host, RejectsBadCallsWithItsOwnMessage) {
    HostProcess host;
    const auto unknown = host.call("fly", Json::object());
    ASSERT_TRUE(unknown);
    EXPECT_EQ((*unknown)["err"], "unknown command `fly`");
    const auto wrong = host.call("open", {{"what", 3}});
    ASSERT_TRUE(wrong);
    EXPECT_EQ((*wrong)["err"], "command `open`: argument `what` must be a text, found an integer");
    const auto text_for_boolean = host.call("status", {{"refresh", "true"}});
    ASSERT_TRUE(text_for_boolean);
    EXPECT_EQ((*text_for_boolean)["err"],
              "command `status`: argument `refresh` must be a boolean, found a text");
}

TEST(Host, AnswersEverythingItReadBeforeItExits) {
    HostProcess host;
    const int first = host.send("status", {{"refresh", false}});
    const int second = host.send("pause");
    EXPECT_EQ(host.finish(), 0);
    EXPECT_TRUE(host.wait_answer(first));
    EXPECT_TRUE(host.wait_answer(second));
}

// A launcher killed in the middle of a download resumes it at the next play, and the archive in
// `Data` is never a half-written one.
TEST(Host, KilledDuringADownloadResumesAtTheNextPlay) {
    constexpr std::uint64_t size = 2 * 1000 * 1000;
    test::HttpsSite site;
    const Json feed = {{"realmlist", "logon.test"},
                       {"realms",
                        {{{"id", "morvathen"},
                          {"name", "Morvathen"},
                          {"patches", {"patch-Z.MPQ"}},
                          {"image", "a"}}}},
                       {"patchesUrl", site.base() + "/patches/"},
                       {"duskglass", Json::object()}};
    site.set("/patches/launcher/launcher.json", {.body = dump_compact(feed)});
    const auto digest = sha256_hex(test::pattern_bytes(0, size));
    site.set("/patches/manifest.json",
             {.body = dump_compact(
                  Json{{"patch-Z.MPQ", {{"version", "1"}, {"sha256", digest}, {"size", size}}}})});
    // One piece of the archive, then nothing until the site stops: the kill finds the download
    // under way however slowly the machine runs, never already done.
    site.set("/patches/patch-Z.MPQ", {.content_type = "application/octet-stream",
                                      .pattern_size = size,
                                      .chunk_delay = std::chrono::hours(1)});

    test::TempDir folders;
    const fs::path game = folders / "game";
    test::make_client(game);
    const HostProcess::Environment environment = {
        {"MORVATHEN_SITE", site.base()},
        {"MORVATHEN_CA_FILE", site.ca_file().string()},
        {"XDG_CONFIG_HOME", (folders / "config").string()},
        {"XDG_STATE_HOME", (folders / "state").string()}};
    const auto part = game / "Morvathen/download/patch-Z.part";
    {
        HostProcess host(environment);
        ASSERT_TRUE(host.call("set_prefs",
                              {{"prefs", {{"gameDir", game.string()}, {"duskglass", false}}}}));
        const int play = host.send("play", {{"launch", false}});
        // A loaded machine may take many seconds to start the host and refresh; the wait ends as
        // soon as the download is under way.
        const bool under_way = test::wait_until(
            [&] {
                std::error_code error;
                return fs::file_size(part, error) > 0 && !error;
            },
            std::chrono::seconds(60));
        const auto answered = host.wait_answer(play, std::chrono::milliseconds(0));
        const std::string seen = host.transcript();
        host.kill_now();
        ASSERT_TRUE(under_way) << "the download did not get under way; play answered "
                               << (answered ? dump_compact(*answered) : "nothing") << "\n"
                               << seen;
    }
    ASSERT_TRUE(fs::exists(part));
    const auto kept = fs::file_size(part);
    EXPECT_LT(kept, size);
    EXPECT_FALSE(fs::exists(game / "Data/patch-Z.MPQ"));

    site.set("/patches/patch-Z.MPQ",
             {.content_type = "application/octet-stream", .pattern_size = size});
    HostProcess host(environment);
    const auto played = host.call("play", {{"launch", false}});
    ASSERT_TRUE(played) << host.transcript();
    EXPECT_TRUE((*played)["ok"].is_null()) << dump_compact(*played) << "\n" << host.transcript();
    const auto requests = site.requests_to("/patches/patch-Z.MPQ");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].header("Range").has_value());
    EXPECT_EQ(sha256_file_hex(game / "Data/patch-Z.MPQ").value(), digest);
}

}  // namespace
}  // namespace morvathen
