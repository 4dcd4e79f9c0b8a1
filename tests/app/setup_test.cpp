#include "app/setup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

using test::read_file;
using test::write_file;

// Writes prefs.json before the back end starts, then starts it on the same folders.
class SetupTest : public ::testing::Test {
protected:
    std::unique_ptr<App> start_with(std::optional<std::string> prefs_text) {
        if (prefs_text) {
            write_file(m_temp / "data/prefs.json", *prefs_text);
        }
        auto app = setup_in(
            {m_temp / "data", m_temp / "logs"}, make_site_config("https://morvathen.example"),
            Platform{.opener = std::make_unique<test::RecordingOpener>()}, nullptr, m_events);
        EXPECT_TRUE(app);
        return std::move(*app);
    }
    std::string saved_text() const { return read_file(m_temp / "data/prefs.json"); }

    test::TempDir m_temp;
    test::RecordingSink m_events;
};

TEST_F(SetupTest, InstallIdIsReplacedUnlessExactly32Characters) {
    struct Case {
        const char* name;
        std::string id;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"31 characters", std::string(31, 'a'), false},
        {"33 characters", std::string(33, 'a'), false},
        {"empty", "", false},
        {"32 characters of any kind", std::string(30, 'Z') + "!?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = start_with(dump_pretty(Json{{"realm", "coldspire"}, {"installId", c.id}}));
        const auto prefs = app->state().prefs();
        EXPECT_EQ(prefs.realm, "coldspire");
        if (c.kept) {
            EXPECT_EQ(prefs.install_id, c.id);
        } else {
            EXPECT_EQ(prefs.install_id.size(), 32u);
            EXPECT_EQ(prefs.install_id.find_first_not_of("0123456789abcdef"), std::string::npos);
            EXPECT_EQ(prefs_from_file_text(saved_text()), prefs) << "saved at once";
        }
    }
}

TEST_F(SetupTest, BrokenFileIsReplacedByDefaultsWithAFreshId) {
    for (const char* text :
         {R"({"realm": )",
          R"({"security": 300, "installId": "0123456789abcdef0123456789abcdef"})"}) {
        SCOPED_TRACE(text);
        auto app = start_with(std::string(text));
        Prefs expected;
        expected.install_id = app->state().prefs().install_id;
        EXPECT_EQ(app->state().prefs(), expected);
        EXPECT_NE(expected.install_id, "0123456789abcdef0123456789abcdef");
        EXPECT_EQ(saved_text(), prefs_file_text(expected));
        // What the player had is kept beside, not lost with the first save.
        EXPECT_EQ(read_file(broken_prefs_path(m_temp / "data/prefs.json")), text);
    }
}

TEST_F(SetupTest, MissingFileStartsFromDefaults) {
    auto app = start_with(std::nullopt);
    EXPECT_EQ(app->state().prefs().realm, "morvathen");
    EXPECT_FALSE(std::filesystem::exists(broken_prefs_path(m_temp / "data/prefs.json")));
    EXPECT_TRUE(std::filesystem::is_directory(m_temp / "logs"));
}

TEST_F(SetupTest, SiteDataStartsWithTheBuiltInFeedOffline) {
    auto app = start_with(std::nullopt);
    const auto site = app->state().site();
    EXPECT_FALSE(site.online);
    EXPECT_FALSE(site.manifest);
    EXPECT_FALSE(site.duskglass);
    ASSERT_EQ(site.feed.realms.size(), 2u);
    EXPECT_EQ(site.feed.realms[0].id, "morvathen");
    EXPECT_EQ(site.feed.realms[1].id, "coldspire");
    EXPECT_EQ(site.feed.patches_url, "https://morvathen.example/patches/");
    EXPECT_EQ(site.feed.duskglass.at("test"),
              "https://morvathen.example/patches/duskglass/test.json");
}

TEST(BuiltInFeed, IsStoredWithCrLfAndOneSpaceIndentation) {
    const auto text = default_launcher_feed_text("https://morvathen.example");
    EXPECT_TRUE(text.starts_with("{\r\n \"realmlist\": "));
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_EQ(text[at - 1], '\r');
    }
}

TEST(SiteConfig, AppIdIsTheReversedDomainPlusLauncher) {
    EXPECT_EQ(make_site_config("https://morvathen.example/").app_id(),
              "example.morvathen.launcher");
    EXPECT_EQ(make_site_config("https://127.0.0.1:8443").host, "127.0.0.1");
}

TEST(Log, LinesAreUnixSecondsSpaceMessage) {
    test::TempDir temp;
    const Log log(temp / "launcher.log");
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    log.write("game started");
    log.write("signed in");
    const auto text = read_file(temp / "launcher.log");
    const std::regex line(R"((\d+) (game started|signed in)\n)");
    std::vector<std::string> messages;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        const auto seconds = std::stoll((*it)[1]);
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, before + 5);
        messages.push_back((*it)[2]);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"game started", "signed in"}));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST(Log, UnwritableLogIsIgnored) {
    test::TempDir temp;
    const Log log(temp / "missing-folder/launcher.log");
    log.write("lost");
    EXPECT_FALSE(std::filesystem::exists(temp / "missing-folder"));
}

}  // namespace
}  // namespace morvathen
