#include "core/duskglass/settings_text.hpp"

#include <gtest/gtest.h>

#include "core/basics/text.hpp"
#include "core/duskglass/mod_section.hpp"

namespace morvathen::duskglass {
namespace {

using Kind = SettingsLine::Kind;

TEST(SettingsText, ClassifiesLines) {
    struct Case {
        const char* line;
        Kind kind;
        const char* name_or_key;
        const char* value;
    };
    const Case cases[] = {
        {"[MistShade]", Kind::header, "MistShade", ""},
        {"  [ Spaced ]  ", Kind::header, "Spaced", ""},
        {"[]", Kind::header, "", ""},
        {"[", Kind::other, "", ""},
        {"; Quality=3", Kind::other, "", ""},
        {"# Quality=3", Kind::key, "# Quality", "3"},
        {"=3", Kind::other, "", ""},
        {"  = 3", Kind::other, "", ""},
        {"Quality", Kind::other, "", ""},
        {"", Kind::other, "", ""},
        {" Quality = 3 ", Kind::key, "Quality", "3"},
        {"Empty=", Kind::key, "Empty", ""},
        {"Pairs=a=b = c", Kind::key, "Pairs", "a=b = c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const SettingsLine line = classify_line(c.line);
        EXPECT_EQ(line.kind, c.kind);
        if (c.kind == Kind::header) {
            EXPECT_EQ(line.name, c.name_or_key);
        } else if (c.kind == Kind::key) {
            EXPECT_EQ(line.key, c.name_or_key);
            EXPECT_EQ(line.value, c.value);
        }
    }
}

TEST(SettingsText, SplitsAtLineFeedsDroppingCarriageReturns) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(lines(""), Lines{});
    EXPECT_EQ(lines("a\r\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(lines("a\n\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(lines("a\r\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(join_lines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(SettingsText, ParsesSectionsWithTheEmptyOneFirst) {
    const auto parsed = parse_settings(
        "Top=1\n[MistShade]\nQuality=3\n; Density=9\nQuality=2\n[mistshade]\nQuality=1\n");
    ASSERT_NE(parsed.find({"", "Top"}), nullptr);
    EXPECT_EQ(*parsed.find({"", "Top"}), "1");
    EXPECT_EQ(*parsed.find({"MistShade", "Quality"}), "2");
    EXPECT_EQ(*parsed.find({"mistshade", "Quality"}), "1");
    EXPECT_EQ(parsed.find({"MistShade", "Density"}), nullptr);
    EXPECT_EQ(parsed.order, (std::vector<SettingKey>{
                                {"", "Top"}, {"MistShade", "Quality"}, {"mistshade", "Quality"}}));
}

TEST(SettingsText, ModSectionIgnoresLetterCase) {
    const auto values = mod_section_values(
        "Quality=9\r\n[MISTSHADE]\r\nQuality=3\r\n[Other]\r\nDensity=7\r\n[mistShade]\r\nDensity="
        "1\r\n");
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"Density", "1"}, {"Quality", "3"}}));
    EXPECT_TRUE(is_mod_section("mistshade"));
    EXPECT_FALSE(is_mod_section("MistShade2"));
}

}  // namespace
}  // namespace morvathen::duskglass
