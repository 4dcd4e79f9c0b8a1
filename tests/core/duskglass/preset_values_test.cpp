#include "core/duskglass/preset_values.hpp"

#include <gtest/gtest.h>

#include "core/duskglass/builtin_documents.hpp"
#include "tests/support/duskglass_folder.hpp"

namespace morvathen::duskglass {
namespace {

const SettingPairs k_schema_defaults = {
    {"EffectLight", "1"},  {"FarClipMax", "1583"}, {"LampCount", "32"},     {"LampShadows", "0.96"},
    {"Puddles", "0.5"},    {"Quality", "3"},       {"Relief", "1"},         {"ReliefModels", "1"},
    {"ShaftRange", "235"}, {"WaterMemory", "1"},   {"WindowLight", "2.63"},
};

TEST(PresetValues, BuiltInPresets) {
    struct Case {
        const char* id;
        SettingPairs expected;
    };
    const Case cases[] = {
        {"ultra", k_schema_defaults},
        {"no-such-preset", k_schema_defaults},
        {"performance",
         {{"EffectLight", "0"},
          {"FarClipMax", "0"},
          {"LampCount", "12"},
          {"LampShadows", "0"},
          {"Puddles", "0"},
          {"Quality", "1"},
          {"Relief", "0"},
          {"ReliefModels", "0"},
          {"ShaftRange", "120"},
          {"WaterMemory", "0"},
          {"WindowLight", "1.5"}}},
        {"balanced",
         {{"EffectLight", "1"},
          {"FarClipMax", "1100"},
          {"LampCount", "24"},
          {"LampShadows", "0.6"},
          {"Puddles", "0.5"},
          {"Quality", "2"},
          {"Relief", "0"},
          {"ReliefModels", "0"},
          {"ShaftRange", "170"},
          {"WaterMemory", "1"},
          {"WindowLight", "2.63"}}},
    };
    test::DuskglassFolder game;  // no copies of its own: the built-in documents serve
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(preset_values(game.path(), c.id), c.expected);
    }
}

TEST(PresetValues, GameFolderCopiesWin) {
    test::DuskglassFolder game;
    game.write("Duskglass/settings/presets.json",
               R"({"presets": [{"id": "mine", "values": {"Quality": 2, "Odd": [1], "Name": "x"}},
                               {"id": "other", "values": {"Lantern": true, "Unknown": 1}}]})");
    game.write("Duskglass/settings/schema.json",
               R"({"settings": {"Lantern": {"default": false}, "Quality": {"default": 3}}})");
    EXPECT_EQ(preset_values(game.path(), "mine"),
              (SettingPairs{{"Lantern", "0"}, {"Name", "x"}, {"Quality", "2"}}));

    // A schema copy that does not parse counts as empty: only the preset's own values remain.
    game.write("Duskglass/settings/schema.json", "{broken");
    EXPECT_EQ(preset_values(game.path(), "other"),
              (SettingPairs{{"Lantern", "1"}, {"Unknown", "1"}}));

    // A presets copy that does not parse gives nothing; the built-in copy is not used then.
    game.write("Duskglass/settings/presets.json", "[not json");
    EXPECT_TRUE(preset_values(game.path(), "ultra").empty());
}

TEST(PresetValues, PresetsWithoutAnArrayGiveNothing) {
    EXPECT_TRUE(preset_values_from(R"({"presets": {}})", builtin_schema_text(), "ultra").empty());
}

}  // namespace
}  // namespace morvathen::duskglass
