#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/commands/command_table.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/diagnostics/stores.hpp"
#include "tests/support/diagnostics_files.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

using test::ScopedTimeZone;
using test::set_modified;
using test::utc_seconds;

class NoEvents : public EventSink {
public:
    void emit(std::string_view, const Json&) override {}
};

// A launcher whose data folder and game folder live in one scratch folder.
class SpotCommands : public ::testing::Test {
protected:
    void SetUp() override { make_app(m_root.path() / "game"); }

    void make_app(std::optional<std::filesystem::path> game_dir) {
        Prefs prefs;
        if (game_dir) {
            prefs.game_dir = game_dir->string();
        }
        const auto site = make_site_config("https://morvathen.example");
        auto state = std::make_unique<AppState>(
            m_root.path() / "data/prefs.json", m_root.path() / "data/launcher.log", prefs,
            SiteData{.feed = default_launcher_feed(site.base).value()});
        m_app = std::make_unique<App>(site, std::move(state), Platform{}, nullptr, m_events);
    }

    Reply call(std::string_view name, const Json& args = Json::object()) {
        const auto command = m_table.resolve(name, args);
        EXPECT_TRUE(command.has_value());
        return run_guarded(**command, *m_app, Args(args));
    }

    std::filesystem::path game() const { return m_root.path() / "game"; }

    test::TempDir m_root;
    NoEvents m_events;
    CommandTable m_table = make_command_table();
    std::unique_ptr<App> m_app;
    ScopedTimeZone m_zone{"Europe/Paris"};
};

TEST_F(SpotCommands, SpotsCarryTheirScreenshotAndSentReport) {
    m_root.write("game/MistShade-spots.txt",
                 "[spot 1]\r\nsaved = 2026-11-06 17:55:00\r\n"
                 "[spot 2]\r\nsaved = 2026-11-06 18:09:30\r\nsettings = not saved\r\n");
    // 18:09:30 in Paris in November is 17:09:30 UTC.
    set_modified(m_root.write("game/Screenshots/WoWScrnShot_110626_181000.PNG", "png"),
                 utc_seconds(2026, 11, 6, 17, 10, 0));
    ASSERT_TRUE(save_sent_reports(m_app->state(), {{"2|2026-11-06 18:09:30", {41, 1793984000}}}));

    const auto answer = call("spots");
    ASSERT_TRUE(answer.has_value()) << answer.error();
    ASSERT_EQ(answer->size(), 2U);
    const Json& newest = (*answer)[0];
    EXPECT_EQ(newest["number"], 2);
    EXPECT_EQ(newest["screenshot"], "WoWScrnShot_110626_181000.PNG");
    EXPECT_EQ(newest["sent"], parse_json(R"({"id":41,"sentAt":1793984000})").value());
    EXPECT_TRUE(newest["settingsFile"].is_null());
    const Json& older = (*answer)[1];
    EXPECT_EQ(older["number"], 1);
    EXPECT_TRUE(older["screenshot"].is_null());  // 900 s before the picture
    EXPECT_TRUE(older["sent"].is_null());
}

TEST_F(SpotCommands, MissingFilesGiveEmptyAnswers) {
    const auto spots = call("spots");
    ASSERT_TRUE(spots.has_value());
    EXPECT_EQ(*spots, Json::array());
    const auto picture = call("spot_screenshot", {{"saved", "2026-11-06 18:09:30"}});
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(picture->is_null());
}

TEST_F(SpotCommands, ScreenshotAsDataAddress) {
    struct PictureCase {
        const char* name;
        const char* file;
        std::string expected;
    };
    const std::vector<PictureCase> cases = {
        {"png in capitals", "Screenshots/a.PNG", "data:image/png;base64,YWJj"},
        {"jpg", "Screenshots/a.jpg", "data:image/jpeg;base64,YWJj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(game() / "Screenshots");
        set_modified(m_root.write(std::filesystem::path("game") / c.file, "abc"),
                     utc_seconds(2026, 11, 6, 17, 9, 35));
        const auto answer = call("spot_screenshot", {{"saved", "2026-11-06 18:09:30"}});
        ASSERT_TRUE(answer.has_value()) << answer.error();
        EXPECT_EQ(*answer, c.expected);
    }
    const auto not_a_time = call("spot_screenshot", {{"saved", "2026-11-06T18:09:30"}});
    ASSERT_TRUE(not_a_time.has_value());
    EXPECT_TRUE(not_a_time->is_null());
}

TEST_F(SpotCommands, WithoutGameFolderBothAnswerNoGame) {
    make_app(std::nullopt);
    EXPECT_EQ(call("spots"), Reply(std::unexpected("noGame|")));
    EXPECT_EQ(call("spot_screenshot", {{"saved", "2026-11-06 18:09:30"}}),
              Reply(std::unexpected("noGame|")));
}

TEST_F(SpotCommands, UnreadablePictureIsAnError) {
    // A folder with a picture's name is listed as a candidate but cannot be read.
    std::filesystem::create_directories(game() / "Screenshots/dir.jpg");
    set_modified(game() / "Screenshots/dir.jpg", utc_seconds(2026, 11, 6, 17, 9, 30));
    const auto answer = call("spot_screenshot", {{"saved", "2026-11-06 18:09:30"}});
    ASSERT_FALSE(answer.has_value());
    EXPECT_THAT(answer, test::HasCode("other", ::testing::StartsWith("cannot read ")));
}

}  // namespace
}  // namespace morvathen
