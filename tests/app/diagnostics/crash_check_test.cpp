#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/diagnostics/crash_check.hpp"
#include "app/diagnostics/stores.hpp"
#include "core/basics/base64.hpp"
#include "tests/support/diagnostics_files.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

using test::HttpsSite;
using test::read_file;
using test::write_file;
using test::now_seconds;
using test::set_modified;

constexpr std::string_view k_crashes = "/api/launcher/crashes";
constexpr std::int64_t k_day = 24 * 60 * 60;

// A report of play on this server, with the names the upload must not carry.
std::string our_report(std::string_view host) {
    return "==== Wow crash ====\r\nUser: alice\r\nComputer:\tDESK-7\r\nSET realmList " +
           std::string(host) + "\r\nPath: C:\\Users\\alice\\Games\\Wow.exe\r\n";
}

const std::string k_other_report =
    "SET realmList logon.elsewhere.example\r\nRealm: Frostmourne [12]\r\nUser: bob\r\n";

// A launcher with a game folder and a site that numbers the crash reports it takes.
class CrashCheck : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs prefs = app.state().prefs();
        prefs.game_dir = game().string();
        prefs.signed_in_as = "Arthas";
        ASSERT_TRUE(app.state().save_prefs(prefs));
        accept_uploads();
    }

    void accept_uploads(std::chrono::milliseconds delay = {}) {
        site.set_handler(std::string(k_crashes), [this, delay](const test::SeenRequest&) {
            return test::Route{.body = R"({"id": )" + std::to_string(++m_numbers) + "}",
                               .delay = delay};
        });
    }

    std::filesystem::path game() { return app.temp() / "game"; }

    // Writes a report into `Errors`, dated `age` seconds ago.
    std::filesystem::path write_crash(std::string_view file, std::string_view text,
                                      std::int64_t age = 60) {
        const auto path = game() / "Errors" / file;
        write_file(path, text);
        set_modified(path, now_seconds() - age);
        return path;
    }

    std::vector<Json> uploads() const {
        std::vector<Json> bodies;
        for (const auto& request : site.requests_to(k_crashes)) {
            bodies.push_back(parse_json(request.body).value_or(Json(nullptr)));
        }
        return bodies;
    }

    std::vector<Json> sent_events() {
        std::vector<Json> numbers;
        for (const auto& [name, payload] : app.events().events()) {
            if (name == "crash-sent") {
                numbers.push_back(payload);
            }
        }
        return numbers;
    }

    std::string log() const { return read_file(app.log_folder() / "launcher.log"); }
    std::string host() const { return site.config().host; }

    HttpsSite site;
    test::TestApp app{site.config()};
    std::atomic<int> m_numbers{100};
};

TEST_F(CrashCheck, UploadsOursOnceAndRemembersOthersWithZero) {
    write_crash("Ours-Error.txt", our_report(host()), 120);
    write_crash("Theirs-Crash.txt", k_other_report, 60);
    write_crash("notes.txt", our_report(host()));  // not a crash report's name

    run_crash_check(app.app());
    run_crash_check(app.app());

    const auto bodies = uploads();
    ASSERT_EQ(bodies.size(), 1U);
    const Json& body = bodies[0];
    EXPECT_EQ(body["installId"], app.state().prefs().install_id);
    EXPECT_EQ(body["accountName"], "Arthas");
    EXPECT_EQ(body["realm"], "Morvathen");
    EXPECT_EQ(body["language"], "");
    EXPECT_EQ(body["launcherVersion"], std::string(k_launcher_version));
    EXPECT_TRUE(body["duskglassVersion"].is_null());
    EXPECT_EQ(body["platform"], "linux");
    EXPECT_EQ(body["fileName"], "Ours-Error");
    EXPECT_EQ(body["report"], "==== Wow crash ====\r\nUser: \r\nComputer:\t\r\nSET realmList " +
                                  host() + "\r\nPath: C:\\Users\\***\\Games\\Wow.exe\r\n");
    EXPECT_TRUE(body["dump"].is_null());
    EXPECT_TRUE(body["dumpSize"].is_null());
    EXPECT_TRUE(body["largeAddressAware"].is_null());  // no Wow.exe

    EXPECT_EQ(read_file(app.data_folder() / "crashes.json"),
              R"({"Ours-Error":101,"Theirs-Crash":0})");
    EXPECT_EQ(sent_events(), std::vector<Json>{Json(101)});
    EXPECT_NE(log().find(" crash report 101 sent (Ours-Error)\n"), std::string::npos) << log();
    EXPECT_FALSE(app.state().crash_check_running.load());
}

TEST_F(CrashCheck, ARealmOfTheFeedMakesItOurs) {
    write_crash("Realm-Crash.txt",
                "SET realmList logon.elsewhere.example\r\nRealm: coldspire [3]\r\n");
    run_crash_check(app.app());
    ASSERT_EQ(uploads().size(), 1U);
    EXPECT_EQ(uploads()[0]["fileName"], "Realm-Crash");
}

TEST_F(CrashCheck, OldReportsAreIgnoredAndForgotten) {
    ASSERT_TRUE(save_crash_store(app.state(), {{"Old-Error", 12}, {"Gone-Error", 3}}));
    write_crash("Old-Error.txt", our_report(host()), 8 * k_day);
    write_crash("Old-Unsent-Error.txt", our_report(host()), 8 * k_day);

    run_crash_check(app.app());

    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(read_file(app.data_folder() / "crashes.json"), "{}");
}

TEST_F(CrashCheck, SendCrashesOffReadsSendsAndStoresNothing) {
    Prefs prefs = app.state().prefs();
    prefs.send_crashes = false;
    ASSERT_TRUE(app.state().save_prefs(prefs));
    write_crash("Ours-Error.txt", our_report(host()));
    write_crash("Theirs-Crash.txt", k_other_report);
    // A stale entry would be pruned by a check that read the store.
    ASSERT_TRUE(save_crash_store(app.state(), {{"Gone-Error", 3}}));

    run_crash_check(app.app());

    EXPECT_TRUE(site.requests().empty());
    EXPECT_EQ(read_file(app.data_folder() / "crashes.json"), R"({"Gone-Error":3})");
    EXPECT_TRUE(sent_events().empty());
}

TEST_F(CrashCheck, DumpIsAttachedUpToItsLimitAndItsSizeAlwaysSent) {
    struct Case {
        const char* name;
        std::size_t size;
        bool attached;
    };
    const std::vector<Case> cases = {
        {"small", 3, true},
        {"5,000,000 bytes", 5'000'000, true},
        {"6,000,000 bytes", 6'000'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Dump") + std::to_string(c.size) + "-Error";
        write_crash(name + ".txt", our_report(host()));
        const std::string bytes(c.size, 'd');
        write_file(game() / "Errors" / (name + ".dmp"), bytes);
        site.clear_requests();

        run_crash_check(app.app());

        const auto bodies = uploads();
        ASSERT_EQ(bodies.size(), 1U);
        EXPECT_EQ(bodies[0]["fileName"], name);
        EXPECT_EQ(bodies[0]["dumpSize"], c.size);
        if (c.attached) {
            EXPECT_EQ(bodies[0]["dump"], base64_encode(bytes));
        } else {
            EXPECT_TRUE(bodies[0]["dump"].is_null());
        }
    }
}

TEST_F(CrashCheck, TwoChecksTogetherUploadEachCrashOnce) {
    // A slow site keeps the first check busy while the second one starts.
    accept_uploads(std::chrono::milliseconds(300));
    write_crash("First-Error.txt", our_report(host()), 120);
    write_crash("Second-Crash.txt", our_report(host()), 60);

    std::jthread first([this] { run_crash_check(app.app()); });
    std::jthread second([this] { run_crash_check(app.app()); });
    first.join();
    second.join();
    run_crash_check(app.app());

    const auto bodies = uploads();
    ASSERT_EQ(bodies.size(), 2U);
    EXPECT_EQ(bodies[0]["fileName"], "First-Error");  // oldest first
    EXPECT_EQ(bodies[1]["fileName"], "Second-Crash");
    EXPECT_EQ(sent_events(), (std::vector<Json>{Json(101), Json(102)}));
}

TEST_F(CrashCheck, FailedUploadIsRetriedAtTheNextCheck) {
    site.set(std::string(k_crashes), {.status = 500, .body = ""});
    write_crash("Ours-Error.txt", our_report(host()));

    run_crash_check(app.app());

    EXPECT_EQ(uploads().size(), 1U);
    EXPECT_EQ(read_file(app.data_folder() / "crashes.json"), "{}");
    EXPECT_TRUE(sent_events().empty());
    EXPECT_NE(log().find(" crash report Ours-Error not sent: reportFailed (500)\n"),
              std::string::npos)
        << log();

    accept_uploads();
    run_crash_check(app.app());

    EXPECT_EQ(uploads().size(), 2U);
    EXPECT_EQ(read_file(app.data_folder() / "crashes.json"), R"({"Ours-Error":101})");
    EXPECT_EQ(sent_events(), std::vector<Json>{Json(101)});
}

TEST_F(CrashCheck, StartedCheckRunsOnThePool) {
    write_crash("Ours-Error.txt", our_report(host()));
    start_crash_check(app.app(), std::chrono::seconds(0));

    // Waits for the background check; the limit only keeps a broken check from hanging the run.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sent_events().empty() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(sent_events(), std::vector<Json>{Json(101)});
}

TEST(CrashCheckExit, PendingCheckIsDroppedWhenTheLauncherEnds) {
    HttpsSite site;
    {
        test::TestApp app{site.config()};
        Prefs prefs = app.state().prefs();
        prefs.game_dir = (app.temp() / "game").string();
        ASSERT_TRUE(app.state().save_prefs(prefs));
        site.set(std::string(k_crashes), {.body = R"({"id": 1})"});
        write_file(app.temp() / "game/Errors/Ours-Error.txt", our_report(site.config().host));
        start_crash_check(app.app(), std::chrono::seconds(20));
    }
    // Had the wait kept the pool alive, the check would have run while the launcher ended.
    EXPECT_TRUE(site.requests().empty());
}

}  // namespace
}  // namespace morvathen
