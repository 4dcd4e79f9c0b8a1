#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/commands/command_table.hpp"
#include "app/commands/dispatcher.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

class NoEvents final : public EventSink {
public:
    void emit(std::string_view, const Json&) override {}
};

class SettingsCommands : public ::testing::Test {
protected:
    std::unique_ptr<App> make_app(std::optional<std::string> game_dir) {
        Prefs prefs;
        prefs.game_dir = std::move(game_dir);
        auto state = std::make_unique<AppState>(m_data / "prefs.json", m_data / "launcher.log",
                                                prefs, SiteData{});
        return std::make_unique<App>(make_site_config("https://morvathen.example"),
                                     std::move(state), Platform{}, nullptr, m_events);
    }

    Reply call(App& app, std::string_view name, const Json& args) {
        const auto command = m_table.resolve(name, args);
        if (!command) {
            return std::unexpected(command.error());
        }
        EXPECT_EQ((*command)->runs, Runs::in_turn);
        return run_guarded(**command, app, Args(args));
    }

    test::DuskglassFolder m_game;
    std::filesystem::path m_data = m_game / "data";
    NoEvents m_events;
    CommandTable m_table = make_command_table();
};

TEST_F(SettingsCommands, AnswerWithTheFullErrorText) {
    auto no_game = make_app(std::nullopt);
    EXPECT_EQ(call(*no_game, "read_settings", Json::object()).error(), "noGame|");
    EXPECT_EQ(call(*no_game, "write_settings", Json{{"values", Json::object()}}).error(),
              "noGame|");

    auto app = make_app(m_game.path().string());
    EXPECT_EQ(call(*app, "read_settings", Json::object()).error(), "notInstalled|");
    EXPECT_TRUE(call(*app, "write_settings", Json{{"values", {{"Quality", "2"}}}})
                    .error()
                    .starts_with("other|cannot read MistShade.ini: "));
    EXPECT_FALSE(call(*app, "write_settings", Json{{"values", "Quality=2"}}));
}

TEST_F(SettingsCommands, ReadAndWriteTheSettingsFile) {
    m_game.install_mod("0.7.0", "[MistShade]\r\nQuality=3\r\n");
    auto app = make_app(m_game.path().string());

    const auto read = call(*app, "read_settings", Json::object());
    ASSERT_THAT(read, test::IsOk());
    EXPECT_EQ(read->at("values"), Json({{"Quality", "3"}}));
    EXPECT_EQ(read->at("schema").at("settings").size(), 161u);

    const auto written =
        call(*app, "write_settings", Json{{"values", {{"Quality", "1"}, {"PlainGame", "1"}}}});
    ASSERT_THAT(written, test::IsOk());
    EXPECT_EQ(written->at("values"), Json({{"PlainGame", "1"}, {"Quality", "1"}}));
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nQuality=1\r\nPlainGame=1\r\n");
}

TEST_F(SettingsCommands, TextThatWouldAddLinesOrSectionsIsRefused) {
    const std::string before = "[MistShade]\r\nQuality=3\r\n";
    m_game.install_mod("0.7.0", before);
    auto app = make_app(m_game.path().string());
    const std::vector<Json> refused = {
        {{"Quality", "1\r\n[Other]"}},
        {{"Quality", "1\nPlainGame=1"}},
        {{"Quality", "1\r"}},
        {{"Quality", "\"1"}},
        {{"Quality", "a=b"}},
        {{"Quality", "[x"}},
        {{"Quality", std::string("1\0", 2)}},
        {{"Bloom\r\n[Other]", "1"}},
        {{"Bloom=1\nX", "1"}},
        {{"[Other", "1"}},
        {{"Bl\"oom", "1"}},
        {{"", "1"}},
        {{"Quality", "1"}, {"PlainGame", "1\n"}},
    };
    for (const auto& values : refused) {
        SCOPED_TRACE(dump_compact(values));
        const auto written = call(*app, "write_settings", Json{{"values", values}});
        ASSERT_THAT(written, test::HasCode("other"));
        EXPECT_EQ(m_game.read("MistShade.ini"), before);
    }
    EXPECT_TRUE(call(*app, "write_settings", Json{{"values", {{"Quality", "0.5 x"}}}}));
}

}  // namespace
}  // namespace morvathen
