#include "core/duskglass/settings_record.hpp"

#include <gtest/gtest.h>

#include "app/platform/files.hpp"
#include "core/duskglass/builtin_documents.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::duskglass {
namespace {

// Sets the pairs at once, as the command does while no job holds the folder.
Result<SettingPairs> set_now(const std::filesystem::path& game_dir, const SettingPairs& pairs) {
    TRY_VOID(set_values(game_dir, pairs, platform::replace_file_durably));
    return SettingPairs{};
}

TEST(SettingsRecord, ReadFailures) {
    test::DuskglassFolder game;
    EXPECT_EQ(read_settings(std::nullopt).error().full_text(), "noGame|");
    EXPECT_EQ(read_settings(game.path()).error().full_text(), "notInstalled|");
    game.install_mod("0.7.0");
    std::filesystem::remove(game / "MistShade.ini");
    const auto missing = read_settings(game.path());
    ASSERT_THAT(missing,
                test::HasCode("other", ::testing::StartsWith("cannot read MistShade.ini: ")));
}

TEST(SettingsRecord, ReadsValuesAndDocuments) {
    test::DuskglassFolder game;
    game.install_mod("0.7.0", "Top=1\r\n[MistShade]\r\nQuality = 2\r\nZoneDensity=10:1.3\r\n");
    const auto record = read_settings(game.path());
    ASSERT_TRUE(record);
    std::vector<std::string> members;
    for (const auto& item : record->items()) {
        members.push_back(item.key());
    }
    EXPECT_EQ(members, (std::vector<std::string>{"schema", "presets", "values", "path"}));
    EXPECT_EQ(record->at("values"), Json::parse(R"({"Quality": "2", "ZoneDensity": "10:1.3"})"));
    EXPECT_EQ(record->at("path"), (game / "MistShade.ini").string());
    EXPECT_EQ(record->at("schema"), parse_json(builtin_schema_text()).value());
    EXPECT_EQ(record->at("presets"), parse_json(builtin_presets_text()).value());

    // The game folder's copies win when they parse; a broken one falls back to the built-in.
    game.write("Duskglass/settings/schema.json", R"({"schemaVersion": 1, "settings": {}})");
    game.write("Duskglass/settings/presets.json", "{broken");
    const auto again = read_settings(game.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->at("schema"), Json::parse(R"({"schemaVersion": 1, "settings": {}})"));
    EXPECT_EQ(again->at("presets"), parse_json(builtin_presets_text()).value());
}

TEST(SettingsRecord, WriteSetsValuesSortedByKey) {
    test::DuskglassFolder game;
    EXPECT_EQ(write_settings(std::nullopt, Json::object(), set_now).error().full_text(), "noGame|");
    game.install_mod("0.7.0", "[MistShade]\r\nquality=3\r\n");
    const auto record =
        write_settings(game.path(), Json::parse(R"({"Saturation": "1.1", "Quality": "1",
                                                    "Lantern": "2"})"),
                       set_now);
    ASSERT_TRUE(record);
    EXPECT_EQ(game.read("MistShade.ini"),
              "[MistShade]\r\nquality=1\r\nLantern=2\r\nSaturation=1.1\r\n");
    EXPECT_EQ(record->at("values"),
              Json::parse(R"({"Lantern": "2", "Saturation": "1.1", "quality": "1"})"));

    const auto not_text = write_settings(game.path(), Json::parse(R"({"Quality": 1})"), set_now);
    ASSERT_THAT(not_text, test::HasCode("other", "value of Quality must be a text"));
}

TEST(SettingsRecord, WriteNeedsTheFile) {
    test::DuskglassFolder game;
    const auto result = write_settings(game.path(), Json::parse(R"({"Quality": "1"})"), set_now);
    ASSERT_THAT(result, test::HasCode("other", ::testing::StartsWith("cannot read MistShade.ini: ")));
    EXPECT_FALSE(game.has("MistShade.ini"));
}

}  // namespace
}  // namespace morvathen::duskglass
