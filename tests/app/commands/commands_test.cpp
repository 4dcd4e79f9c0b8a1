// The command surface: dispatch checks, set_prefs, open, pause and the job wrapper.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "app/commands/job.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

using test::read_file;
using test::TestApp;

TEST(Dispatch, RejectsBadCallsBeforeTheBodyRuns) {
    TestApp app;
    struct Case {
        const char* name;
        const char* command;
        Json args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"unknown command", "launch_rocket", Json::object(), "unknown command `launch_rocket`"},
        {"number for a text", "open", Json{{"what", 3}},
         "command `open`: argument `what` must be a text, found an integer"},
        {"string for a boolean", "status", Json{{"refresh", "true"}},
         "command `status`: argument `refresh` must be a boolean, found a text"},
        {"missing argument", "set_prefs", Json::object(),
         "command `set_prefs`: missing argument `prefs`"},
        {"arguments not an object", "status", Json::array(),
         "command `status`: the arguments must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = app.call(c.command, c.args);
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error(), c.error);
    }
    EXPECT_TRUE(app.opener().opened.empty());
}

TEST(Dispatch, ExtraArgumentsAreIgnored) {
    TestApp app;
    EXPECT_TRUE(app.call("pause", Json{{"force", true}}));
    EXPECT_TRUE(app.call("open", Json{{"what", "url"}, {"url", "https://a.example/"}, {"x", 1}}));
}

class SetPrefsTest : public ::testing::Test {
protected:
    Prefs saved() const {
        return prefs_from_file_text(read_file(m_app.data_folder() / "prefs.json"));
    }
    TestApp m_app;
};

TEST_F(SetPrefsTest, ChangesOnlyTheGivenMemberAndAnswersTheSnapshot) {
    const Prefs before = m_app.state().prefs();
    const auto reply = m_app.call("set_prefs", Json{{"prefs", {{"downloadLimit", 2000000}}}});
    ASSERT_THAT(reply, test::IsOk());
    Prefs expected = before;
    expected.download_limit = 2000000;
    EXPECT_EQ(m_app.state().prefs(), expected);
    EXPECT_EQ(saved(), expected);
    EXPECT_EQ((*reply)["prefs"]["downloadLimit"], 2000000);
    EXPECT_EQ((*reply)["launcherVersion"], "0.1.40");
}

TEST_F(SetPrefsTest, WrongTypeFailsAndSavesNothing) {
    const auto file_before = read_file(m_app.data_folder() / "prefs.json");
    const auto reply =
        m_app.call("set_prefs", Json{{"prefs", {{"downloadLimit", 5}, {"realm", nullptr}}}});
    ASSERT_THAT(reply, test::HasCode("other"));
    EXPECT_EQ(read_file(m_app.data_folder() / "prefs.json"), file_before);
    EXPECT_EQ(m_app.state().prefs().download_limit, 0u);
}

TEST_F(SetPrefsTest, UnknownMemberIsNotSaved) {
    ASSERT_TRUE(
        m_app.call("set_prefs", Json{{"prefs", {{"colour", "red"}, {"realm", "coldspire"}}}}));
    const auto text = read_file(m_app.data_folder() / "prefs.json");
    EXPECT_EQ(text.find("colour"), std::string::npos);
    EXPECT_EQ(saved().realm, "coldspire");
}

TEST_F(SetPrefsTest, NonObjectArgumentSavesTheUnchangedRecord) {
    const Prefs before = m_app.state().prefs();
    for (const auto& argument : {Json::array(), Json(nullptr)}) {
        SCOPED_TRACE(dump_compact(argument));
        std::filesystem::remove(m_app.data_folder() / "prefs.json");
        ASSERT_TRUE(m_app.call("set_prefs", Json{{"prefs", argument}}));
        EXPECT_EQ(saved(), before);
    }
}

TEST_F(SetPrefsTest, GameDirChangeResetsTheCacheStamp) {
    // Set together with a new folder, the stamp is reset at once.
    ASSERT_TRUE(m_app.call("set_prefs",
                           Json{{"prefs", {{"gameDir", "/games/a"}, {"cacheClearedFor", "k"}}}}));
    EXPECT_EQ(m_app.state().prefs().cache_cleared_for, std::nullopt);
    ASSERT_TRUE(m_app.call("set_prefs", Json{{"prefs", {{"cacheClearedFor", "k"}}}}));
    // The same text keeps it.
    ASSERT_TRUE(m_app.call("set_prefs", Json{{"prefs", {{"gameDir", "/games/a"}}}}));
    EXPECT_EQ(m_app.state().prefs().cache_cleared_for, "k");
    ASSERT_TRUE(m_app.call("set_prefs", Json{{"prefs", {{"gameDir", "/games/b"}}}}));
    EXPECT_EQ(m_app.state().prefs().cache_cleared_for, std::nullopt);
    ASSERT_TRUE(m_app.call("set_prefs", Json{{"prefs", {{"cacheClearedFor", "k"}}}}));
    ASSERT_TRUE(m_app.call("set_prefs", Json{{"prefs", {{"gameDir", nullptr}}}}));
    EXPECT_EQ(m_app.state().prefs().game_dir, std::nullopt);
    EXPECT_EQ(m_app.state().prefs().cache_cleared_for, std::nullopt);
}

TEST_F(SetPrefsTest, FailedSaveKeepsMemoryAndReportsTheSystemMessage) {
    // A folder in the file's place makes the final rename fail, even for root.
    std::filesystem::remove(m_app.data_folder() / "prefs.json");
    std::filesystem::create_directory(m_app.data_folder() / "prefs.json");
    const Prefs before = m_app.state().prefs();
    const auto reply = m_app.call("set_prefs", Json{{"prefs", {{"downloadLimit", 7}}}});
    ASSERT_THAT(reply, test::HasCode("other", ::testing::StartsWith("cannot write ")));
    EXPECT_NE(reply.error().find("Is a directory"), std::string::npos) << reply.error();
    EXPECT_EQ(m_app.state().prefs(), before);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_app.data_folder()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Open, FollowsWhatWasAsked) {
    struct Case {
        const char* name;
        Json args;
        std::optional<std::string> game_dir;
        bool mod_log;
        std::string outcome;  // "ok" or the error text
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"https url",
         {{"what", "url"}, {"url", "https://morvathen.example/en/account"}},
         {},
         false,
         "ok",
         {"url https://morvathen.example/en/account"}},
        {"plain http url",
         {{"what", "url"}, {"url", "http://morvathen.example/"}},
         {},
         false,
         "other|",
         {}},
        {"upper-case scheme",
         {{"what", "url"}, {"url", "HTTPS://morvathen.example/"}},
         {},
         false,
         "other|",
         {}},
        {"null url", {{"what", "url"}, {"url", nullptr}}, {}, false, "other|", {}},
        {"missing url", {{"what", "url"}}, {}, false, "other|", {}},
        {"game without folder", {{"what", "game"}}, {}, false, "noGame|", {}},
        {"game", {{"what", "game"}}, "@game", false, "ok", {"folder @game"}},
        {"capital Game", {{"what", "Game"}}, "@game", false, "other|", {}},
        {"logs without game", {{"what", "logs"}}, {}, false, "ok", {"folder @logs"}},
        {"logs with the mod's log",
         {{"what", "logs"}},
         "@game",
         true,
         "ok",
         {"show @game/MistShade.log", "folder @logs"}},
        {"logs without the mod's log", {{"what", "logs"}}, "@game", false, "ok", {"folder @logs"}},
        {"anything else", {{"what", "downloads"}}, {}, false, "other|", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        const auto game = app.temp() / "game";
        const auto expand = [&](std::string text) {
            for (const auto& [token, value] :
                 {std::pair{std::string("@game"), game.string()},
                  std::pair{std::string("@logs"), app.log_folder().string()}}) {
                if (const auto at = text.find(token); at != std::string::npos) {
                    text.replace(at, token.size(), value);
                }
            }
            return text;
        };
        std::filesystem::create_directories(game);
        if (c.mod_log) {
            test::write_file(game / "MistShade.log", "x");
        }
        if (c.game_dir) {
            ASSERT_TRUE(app.call("set_prefs", Json{{"prefs", {{"gameDir", expand(*c.game_dir)}}}}));
        }
        const auto reply = app.call("open", c.args);
        EXPECT_EQ(reply ? std::string("ok") : reply.error(), c.outcome);
        if (reply) {
            EXPECT_TRUE(reply->is_null());
        }
        std::vector<std::string> expected;
        for (const auto& item : c.opened) {
            expected.push_back(expand(item));
        }
        EXPECT_EQ(app.opener().opened, expected);
    }
}

TEST(Open, HandlerFailureIsReported) {
    TestApp app;
    app.opener().fail = true;
    const auto reply =
        app.call("open", Json{{"what", "url"}, {"url", "https://morvathen.example/"}});
    ASSERT_THAT(reply, test::HasCode("other", "cannot open: no handler"));
}

TEST(JobWrapper, AnswersTheFullErrorTextAndLogsIt) {
    struct Case {
        const char* name;
        Error error;
        std::string answer;
        std::optional<std::string> log_line;
    };
    const std::vector<Case> cases = {
        {"coded under two contexts",
         Error::coded("notPublished", "patch-Z.MPQ")
             .context("download patch-Z.MPQ")
             .context("sync"),
         "notPublished|patch-Z.MPQ", "play failed: sync: download patch-Z.MPQ: notPublished"},
        {"permission denied",
         Error::system(std::make_error_code(std::errc::permission_denied),
                       "cannot move Data/patch-W.MPQ"),
         "locked|", "play failed: cannot move Data/patch-W.MPQ: Permission denied"},
        {"uncoded chain", Error::message("disk full").context("write x").context("sync"),
         "other|sync: write x: disk full", "play failed: sync: write x: disk full"},
        {"pause is not logged", Error::coded("paused"), "paused|", std::nullopt},
        {"pause under context is logged", Error::coded("paused").context("download"), "paused|",
         "play failed: download: paused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        const auto reply = run_job(app.app(), [&]() -> Result<> { return fail(c.error); });
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error().full_text(), c.answer);
        const auto log = read_file(app.log_folder() / "launcher.log");
        if (c.log_line) {
            EXPECT_TRUE(log.ends_with(" " + *c.log_line + "\n")) << log;
        } else {
            EXPECT_EQ(log, "<missing>");
        }
        EXPECT_FALSE(app.state().busy.load());
    }
}

TEST(JobWrapper, SecondJobIsBusyWhileTheFirstGoesOn) {
    TestApp app;
    std::promise<void> started;
    std::promise<void> release;
    auto release_future = release.get_future().share();
    auto first = std::async(std::launch::async, [&] {
        return run_job(app.app(), [&]() -> Result<> {
            started.set_value();
            release_future.wait();
            return {};
        });
    });
    started.get_future().wait();
    const auto second = run_job(app.app(), []() -> Result<> {
        ADD_FAILURE() << "the second job ran";
        return {};
    });
    ASSERT_THAT(second, test::HasCode("busy"));
    EXPECT_TRUE(app.state().busy.load());
    release.set_value();
    const auto first_reply = first.get();
    ASSERT_TRUE(first_reply);
    EXPECT_TRUE(first_reply->is_null());
    EXPECT_FALSE(app.state().busy.load());
}

TEST(JobWrapper, PauseBeforeAJobDoesNotStopIt) {
    TestApp app;
    ASSERT_TRUE(app.call("pause"));
    EXPECT_TRUE(app.state().paused.load());
    bool saw_pause = true;
    const auto reply = run_job(app.app(), [&]() -> Result<> {
        saw_pause = app.state().paused.load();
        return {};
    });
    EXPECT_TRUE(reply);
    EXPECT_FALSE(saw_pause);
}

TEST(Repair, RaisesTheReinstallRequest) {
    TestApp app;
    ASSERT_TRUE(app.call("repair"));
    EXPECT_TRUE(app.state().reinstall_requested.load());
}

}  // namespace
}  // namespace morvathen
