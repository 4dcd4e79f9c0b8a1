#include <gtest/gtest.h>

#include <thread>

#include "app/diagnostics/stores.hpp"
#include "core/basics/base64.hpp"
#include "tests/support/diagnostics_files.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

using test::HttpsSite;
using test::read_file;
using test::write_file;
using test::now_seconds;
using test::ScopedTimeZone;
using test::set_modified;
using test::utc_seconds;

constexpr std::string_view k_reports = "/api/launcher/reports";
constexpr std::string_view k_saved = "2026-11-06 18:09:30";
// 18:09:30 in Paris in November.
const std::int64_t k_spot_time = utc_seconds(2026, 11, 6, 17, 9, 30);

Json report_args(std::string_view message = "Trees flicker", bool screenshot = true) {
    return {{"number", 2}, {"saved", k_saved}, {"message", message}, {"screenshot", screenshot}};
}

// A launcher with a game folder holding spots 1 and 2, and the site that takes their reports.
class ReportCommands : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs prefs = app.state().prefs();
        prefs.game_dir = game().string();
        prefs.account_name = "Arthas";
        prefs.realm = "coldspire";
        ASSERT_TRUE(app.state().save_prefs(prefs));
        write_spots("saves\\spot-2.ini");
        write_file(game() / "saves/spot-2.ini", "[MistShade]\r\nBloom = 0.4\r\n");
        site.set(std::string(k_reports), {.body = R"({"id": 57})"});
    }

    std::filesystem::path game() { return app.temp() / "game"; }

    void write_spots(std::string_view settings) {
        write_file(game() / "MistShade-spots.txt",
                   "[spot 1]\r\nsaved = 2026-11-06 18:05:00\r\n"
                   "[spot 2]\r\nsaved = " +
                       std::string(k_saved) +
                       "\r\nmap = 571\r\nsettings = " + std::string(settings) + "\r\n");
    }

    std::filesystem::path write_picture(std::string_view name, std::string_view bytes,
                                        std::int64_t modified) {
        const auto picture = game() / "Screenshots" / name;
        write_file(picture, bytes);
        set_modified(picture, modified);
        return picture;
    }

    // The body of the one report the site received.
    Json posted_body() {
        const auto seen = site.requests_to(k_reports);
        EXPECT_EQ(seen.size(), 1U);
        if (seen.empty()) {
            return nullptr;
        }
        return parse_json(seen.back().body).value_or(Json(nullptr));
    }

    HttpsSite site;
    test::TestApp app{site.config()};
    ScopedTimeZone zone{"Europe/Paris"};
};

TEST_F(ReportCommands, SendsTheSpotAndRemembersIt) {
    write_picture("WoWScrnShot_110626_180940.jpg", "picture", k_spot_time + 10);
    const std::uint64_t before = static_cast<std::uint64_t>(now_seconds());

    const Reply reply = app.call("send_report", report_args("  Trees flicker \n"));
    ASSERT_THAT(reply, test::IsOk());
    EXPECT_EQ(*reply, 57);

    const Json body = posted_body();
    EXPECT_EQ(body["installId"], app.state().prefs().install_id);
    EXPECT_EQ(body["accountName"], "Arthas");
    EXPECT_EQ(body["realm"], "Coldspire");
    EXPECT_EQ(body["language"], "");
    EXPECT_EQ(body["launcherVersion"], std::string(k_launcher_version));
    EXPECT_TRUE(body["duskglassVersion"].is_null());
    EXPECT_EQ(body["spot"]["number"], 2);
    EXPECT_EQ(body["spot"]["saved"], k_saved);
    EXPECT_EQ(body["spot"]["text"],
              "[spot 2]\nsaved = 2026-11-06 18:09:30\nmap = 571\n"
              "settings = saves\\spot-2.ini\n");
    EXPECT_EQ(body["settings"], "[MistShade]\r\nBloom = 0.4\r\n");
    EXPECT_EQ(body["message"], "Trees flicker");
    EXPECT_EQ(body["screenshot"], base64_encode("picture"));
    std::vector<std::string> members;
    for (const auto& member : body.items()) {
        members.push_back(member.key());
    }
    EXPECT_EQ(members, (std::vector<std::string>{"installId", "accountName", "realm", "language",
                                                 "launcherVersion", "duskglassVersion", "spot",
                                                 "settings", "message", "screenshot"}));

    const SentReports stored = load_sent_reports(app.state());
    ASSERT_TRUE(stored.contains("2|2026-11-06 18:09:30"));
    const SentReport receipt = stored.at("2|2026-11-06 18:09:30");
    EXPECT_EQ(receipt.id, 57U);
    EXPECT_GE(receipt.sent_at, before);
    EXPECT_NE(read_file(app.log_folder() / "launcher.log").find(" report 57 sent (spot 2)\n"),
              std::string::npos);

    const Reply spots = app.call("spots");
    ASSERT_THAT(spots, test::IsOk());
    ASSERT_EQ(spots->size(), 2U);
    EXPECT_EQ((*spots)[0]["number"], 2);
    EXPECT_EQ((*spots)[0]["sent"]["id"], 57);
    EXPECT_EQ((*spots)[0]["sent"]["sentAt"], receipt.sent_at);
    EXPECT_TRUE((*spots)[1]["sent"].is_null());
}

TEST_F(ReportCommands, TwoReportsSentAtOnceAreBothRemembered) {
    const Json first = {
        {"number", 1}, {"saved", "2026-11-06 18:05:00"}, {"message", "a"}, {"screenshot", false}};
    const Json second = report_args("b", false);
    for (int round = 0; round < 10; ++round) {
        std::filesystem::remove(app.data_folder() / "reports.json");
        Reply replies[2];
        {
            std::jthread one([&] { replies[0] = app.call("send_report", first); });
            std::jthread two([&] { replies[1] = app.call("send_report", second); });
        }
        ASSERT_TRUE(replies[0]) << replies[0].error();
        ASSERT_TRUE(replies[1]) << replies[1].error();
        const SentReports stored = load_sent_reports(app.state());
        EXPECT_TRUE(stored.contains("1|2026-11-06 18:05:00")) << "round " << round;
        EXPECT_TRUE(stored.contains("2|2026-11-06 18:09:30")) << "round " << round;
    }
}

TEST_F(ReportCommands, ScreenshotIsAttachedOnlyWhenCloseSmallAndAskedFor) {
    struct Case {
        const char* name;
        std::int64_t offset;  // from the spot's time
        std::size_t size;
        bool asked;
        bool attached;
    };
    const std::vector<Case> cases = {
        {"within the window", 600, 10, true, true},
        {"no picture within 600 s", 601, 10, true, false},
        {"3,000,000 bytes", -5, 3'000'000, true, true},
        {"3,000,001 bytes", -5, 3'000'001, true, false},
        {"not asked for", 0, 10, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(game() / "Screenshots");
        const std::string bytes(c.size, 'p');
        write_picture("shot.png", bytes, k_spot_time + c.offset);
        site.clear_requests();

        const Reply reply = app.call("send_report", report_args("Blurry", c.asked));
        ASSERT_THAT(reply, test::IsOk());
        EXPECT_EQ(*reply, 57);
        const Json body = posted_body();
        if (c.attached) {
            EXPECT_EQ(body["screenshot"], base64_encode(bytes));
        } else {
            EXPECT_TRUE(body["screenshot"].is_null()) << body["screenshot"].dump().substr(0, 40);
        }
    }
}

TEST_F(ReportCommands, SettingsAreReadOnlyInsideTheGameFolder) {
    // Real files behind every refused path, so a refusal is not just a failed read.
    write_file(app.temp() / "outside.ini", "secret");
    write_file(game() / "C:/outside.ini", "drive");
    write_file(game() / "C:outside.ini", "drive");
    struct Case {
        std::string path;
        std::optional<std::string> settings;
    };
    const std::vector<Case> cases = {
        {"saves/spot-2.ini", "[MistShade]\r\nBloom = 0.4\r\n"},
        {"saves\\..\\..\\outside.ini", std::nullopt},
        {"../outside.ini", std::nullopt},
        {(app.temp() / "outside.ini").string(), std::nullopt},
        {"C:/outside.ini", std::nullopt},
        {"C:outside.ini", std::nullopt},
        {"not saved", std::nullopt},
        {"saves/missing.ini", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        write_spots(c.path);
        site.clear_requests();
        const Reply reply = app.call("send_report", report_args());
        ASSERT_THAT(reply, test::IsOk());
        EXPECT_EQ(posted_body()["settings"], write_value(c.settings));
    }
}

TEST_F(ReportCommands, EmptyMessageGoesToTheSiteWhichDecides) {
    site.set(std::string(k_reports), {.status = 422, .body = R"({"error": "messageTooShort"})"});
    const Reply reply = app.call("send_report", report_args("   "));
    ASSERT_THAT(reply, test::HasCode("messageTooShort"));
    EXPECT_EQ(posted_body()["message"], "");
    EXPECT_TRUE(load_sent_reports(app.state()).empty());
}

TEST_F(ReportCommands, RefusalsAnswerTheSitesErrorAndStoreNothing) {
    struct Case {
        const char* name;
        test::Route route;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"too many", {.status = 429, .body = R"({"error": "tooMany"})"}, "tooMany|"},
        {"500 without a body", {.status = 500, .body = ""}, "reportFailed|500"},
        {"an unknown word", {.status = 400, .body = R"({"error": "banned"})"}, "reportFailed|400"},
        {"accepted without a number", {.status = 200, .body = R"({"ok": true})"}, "reportFailed|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.set(std::string(k_reports), c.route);
        const Reply reply = app.call("send_report", report_args());
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error(), c.error);
    }
    EXPECT_EQ(read_file(app.data_folder() / "reports.json"), "<missing>");
    EXPECT_EQ(read_file(app.log_folder() / "launcher.log").find("report "), std::string::npos);
}

TEST_F(ReportCommands, UnknownSpotOrNoGameFolderSendsNothing) {
    Json wrong_saved = report_args();
    wrong_saved["saved"] = "2026-11-06 18:09:31";
    Json wrong_number = report_args();
    wrong_number["number"] = 3;
    EXPECT_EQ(app.call("send_report", wrong_saved), Reply(std::unexpected("other|")));
    EXPECT_EQ(app.call("send_report", wrong_number), Reply(std::unexpected("other|")));

    Prefs prefs = app.state().prefs();
    prefs.game_dir.reset();
    ASSERT_TRUE(app.state().save_prefs(prefs));
    EXPECT_EQ(app.call("send_report", report_args()), Reply(std::unexpected("noGame|")));
    EXPECT_TRUE(site.requests_to(k_reports).empty());
}

}  // namespace
}  // namespace morvathen
