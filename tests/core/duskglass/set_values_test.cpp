#include "core/duskglass/set_values.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/platform/files.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::duskglass {
namespace {

TEST(SetValues, RewritesInsertsAndAppends) {
    struct Case {
        const char* name;
        const char* text;
        SettingPairs pairs;
        const char* expected;
    };
    const Case cases[] = {
        {"lower-case header and spaced key keep the file's spelling",
         "; shipped\n[mistshade]\nquality = 3\nDensity=0.5\n",
         {{"Quality", "2"}},
         "; shipped\r\n[mistshade]\r\nquality=2\r\nDensity=0.5\r\n"},
        {"new key after the last non-empty line, not after trailing blanks",
         "[MistShade]\r\nQuality=3\r\n\r\n\r\n[Other]\r\nX=1\r\n",
         {{"Lantern", "1"}},
         "[MistShade]\r\nQuality=3\r\nLantern=1\r\n\r\n\r\n[Other]\r\nX=1\r\n"},
        {"a comment counts as a line of the section",
         "[MistShade]\r\nQuality=3\r\n; end\r\n\r\n",
         {{"Lantern", "1"}},
         "[MistShade]\r\nQuality=3\r\n; end\r\nLantern=1\r\n\r\n"},
        {"no section: one is appended",
         "[Other]\nX=1\n",
         {{"Quality", "2"}, {"Lantern", "1"}},
         "[Other]\r\nX=1\r\n[MistShade]\r\nQuality=2\r\nLantern=1\r\n"},
        {"an empty section at the end is filled",
         "[Other]\r\n[MistShade]\r\n",
         {{"Quality", "2"}},
         "[Other]\r\n[MistShade]\r\nQuality=2\r\n"},
        {"keys of other sections are not touched",
         "[Other]\r\nQuality=1\r\n[MistShade]\r\n",
         {{"Quality", "2"}},
         "[Other]\r\nQuality=1\r\n[MistShade]\r\nQuality=2\r\n"},
        {"a value holding = is written whole",
         "[MistShade]\r\nZoneDensity=1\r\n",
         {{"ZoneDensity", "a=b"}},
         "[MistShade]\r\nZoneDensity=a=b\r\n"},
        {"spaces around = go even when the value stays",
         "[MistShade]\r\nQuality = 3\r\n",
         {{"Quality", "3"}},
         "[MistShade]\r\nQuality=3\r\n"},
        {"a key given twice takes its later value",
         "[MistShade]\r\nQuality=3\r\n",
         {{"Quality", "1"}, {"Lantern", "0"}, {"quality", "2"}, {"Lantern", "2"}},
         "[MistShade]\r\nQuality=2\r\nLantern=2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(set_values_in_text(c.text, c.pairs), c.expected);
    }
}

TEST(SetValues, UnchangedTextIsNotWritten) {
    test::DuskglassFolder game;
    const std::string text = "[MistShade]\r\nQuality=3\r\nLantern=1\r\n";
    game.write("MistShade.ini", text);
    const auto path = game / "MistShade.ini";
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(path, old_time);

    ASSERT_TRUE(set_values(game.path(), {{"Quality", "3"}, {"lantern", "1"}},
                           platform::replace_file_durably));
    EXPECT_EQ(game.read("MistShade.ini"), text);
    EXPECT_EQ(std::filesystem::last_write_time(path), old_time);

    ASSERT_TRUE(set_values(game.path(), {{"Quality", "2"}}, platform::replace_file_durably));
    EXPECT_EQ(game.read("MistShade.ini"), "[MistShade]\r\nQuality=2\r\nLantern=1\r\n");
}

// A crash in the middle of an in-place rewrite empties the player's settings: the file is
// replaced by a new one, so a hard link kept to the old file still holds the old text.
TEST(SetValues, TheFileIsReplacedNotRewrittenInPlace) {
    test::DuskglassFolder game;
    game.write("MistShade.ini", "[MistShade]\nQuality=3\n");
    std::filesystem::create_hard_link(game / "MistShade.ini", game / "before.ini");
    ASSERT_TRUE(set_values(game.path(), {{"Quality", "2"}}, platform::replace_file_durably));
    EXPECT_EQ(game.read("before.ini"), "[MistShade]\nQuality=3\n");
    EXPECT_EQ(game.read("MistShade.ini"), "[MistShade]\r\nQuality=2\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(game.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"MistShade.ini", "before.ini"}));
}

TEST(SetValues, MissingFileIsAnErrorNamingIt) {
    test::DuskglassFolder game;
    const auto result = set_values(game.path(), {{"Quality", "2"}}, platform::replace_file_durably);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().outermost().message, "cannot read MistShade.ini");
    EXPECT_THAT(result, test::HasCode("other", ::testing::StartsWith("cannot read MistShade.ini: ")));
    EXPECT_FALSE(game.has("MistShade.ini"));
}

}  // namespace
}  // namespace morvathen::duskglass
