#include "core/duskglass/builtin_documents.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/basics/json.hpp"

namespace morvathen::duskglass {
namespace {

struct SectionRow {
    const char* id;
    const char* title;
    const char* level;
    std::vector<std::string> keys;
};

const std::vector<SectionRow>& expected_sections() {
    static const std::vector<SectionRow> rows = {
        {"quality", "Quality", "advanced", {"Quality", "Temporal"}},
        {"density",
         "Density",
         "advanced",
         {"Density", "FogCeiling", "Haze", "GroundFog", "FarFog", "FarFogStretch",
          "AerialPerspective", "StockFog", "DataMode", "MaxDistance"}},
        {"light",
         "Light",
         "advanced",
         {"SunScatter", "Ambient", "Exposure", "ClassicExposure", "ColorSpace", "LightShafts",
          "TerrainShadows", "SurfaceShadows", "LowSunLight", "GodRays", "GlowCompensation"}},
        {"colour",
         "Colour",
         "advanced",
         {"LightSaturation", "HazeSaturation", "Saturation", "SkySaturation", "Temperature", "Tint",
          "SkyTemperature", "SkyTint", "LightBalance", "LandBrightness", "SkyBrightness", "SkyHaze",
          "SkyHazeGlow", "SkyHazeZenith", "SkyHazeGlowGrade", "HazeFromSky", "HazeSkyLevel"}},
        {"shafts",
         "Sun and moon shafts",
         "advanced",
         {"Shafts", "ShaftFocus", "LowSunShafts", "ShaftGlare", "MoonShafts", "MoonShaftFocus",
          "ShaftHaze", "ShaftRange", "ShaftMemory", "ShaftLength", "ShaftDepth"}},
        {"drift",
         "Drift and mist",
         "advanced",
         {"Drift", "DriftSize", "DriftDetail", "DriftSwirl", "Banks", "BankCover", "BankHeight",
          "BankPool", "BankShadow", "WindSpeed", "StormWind", "WindDirection", "MorningMist",
          "MistHeight", "EveningHaze"}},
        {"weather",
         "Weather",
         "advanced",
         {"WeatherFog", "WeatherShafts", "WeatherTint", "WeatherSky", "RainInFront"}},
        {"openLand",
         "Open land",
         "advanced",
         {"DustHaze", "HumidHaze", "HorizonFog", "CloudShadows", "CloudCover", "CloudSize"}},
        {"night",
         "Dusk and night",
         "advanced",
         {"Twilight",    "SkyboxMoons", "SunAndMoon",   "LightGlow",      "GlowThreshold",
          "LampFog",     "LampCount",   "LampFlicker",  "FireStrength",   "FarLights",
          "LampIndoors", "LampLight",   "LampDayLight", "WindowLight",    "EffectLight",
          "ObjectLamps", "CorpseLight", "LampShadows",  "CarriedShadows", "NightDarkness"}},
        {"lantern",
         "Belt lantern",
         "advanced",
         {"Lantern", "LanternLight", "LanternHalo", "LanternSwing"}},
        {"relief",
         "Ground relief",
         "advanced",
         {"Relief",         "ReliefModels", "ReliefDepth",  "ReliefLight",     "ReliefShadows",
          "ReliefDistance", "ReliefRoads",  "ReliefRock",   "ReliefDirt",      "ReliefSand",
          "ReliefSnow",     "ReliefGrass",  "ReliefWalls",  "ReliefRoofs",     "ReliefWood",
          "ReliefMetal",    "ReliefBark",   "ReliefLeaves", "ReliefCreatures", "ReliefCharacters",
          "ReliefArmour",   "ReliefProps"}},
        {"water",
         "Water",
         "advanced",
         {"WaterReflect", "WaterGlitter", "WaterClarity", "WaterSmooth", "WaterBump", "WaterFoam",
          "WaterWaves", "WaterRain", "WaterMemory"}},
        {"wet",
         "Wet and shiny surfaces",
         "advanced",
         {"SurfaceSheen", "WetSurfaces", "Puddles", "TerrainMaterials"}},
        {"world", "World", "advanced", {"Underwater", "LiquidDepth", "FarClipMax"}},
        {"debug",
         "Debug",
         "expert",
         {"DebugView", "SunMarker", "ClientShadowMaps", "LogLevel", "DrawLog", "PerfLog",
          "DrawLogVertexConstants", "DrawLogPixelConstants"}},
        {"engine", "Engine", "expert", {"Enable", "PlainGame", "EngineHooks", "Overlay"}},
        {"hotkeys",
         "Keys",
         "expert",
         {"OverlayKey", "ToggleKey", "LanternKey", "ReliefKey", "SpotKey", "RegionKey",
          "DrawLogKey"}},
        {"zones", "Zones", "expert", {"ZoneDensity", "DryZones", "GreenZones"}},
    };
    return rows;
}

const std::vector<std::string> k_essentials = {
    "Quality", "Density", "Shafts",       "LampLight",   "LampFog",    "NightDarkness",
    "Lantern", "Relief",  "WaterReflect", "WetSurfaces", "FarClipMax", "Saturation"};

Json schema() {
    return parse_json(builtin_schema_text()).value();
}

TEST(BuiltinSchema, HasTheSectionsKeysAndLevels) {
    const Json document = schema();
    EXPECT_EQ(document.at("schemaVersion"), 1);
    EXPECT_EQ(document.at("duskglass"), "0.7.0");
    EXPECT_EQ(document.at("essentials").get<std::vector<std::string>>(), k_essentials);

    const auto& rows = expected_sections();
    const Json& sections = document.at("sections");
    ASSERT_EQ(sections.size(), rows.size());
    std::vector<std::string> all_keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(sections[i].at("id"), rows[i].id);
        EXPECT_EQ(sections[i].at("title"), rows[i].title);
        EXPECT_EQ(sections[i].at("level"), rows[i].level);
        EXPECT_EQ(sections[i].at("settings").get<std::vector<std::string>>(), rows[i].keys);
        all_keys.insert(all_keys.end(), rows[i].keys.begin(), rows[i].keys.end());
    }

    // Settings are listed once each, in section order, with their section and level.
    const Json& settings = document.at("settings");
    std::vector<std::string> setting_keys;
    for (const auto& item : settings.items()) {
        setting_keys.push_back(item.key());
    }
    EXPECT_EQ(setting_keys, all_keys);
    EXPECT_EQ(setting_keys.size(), 161u);
    const std::set<std::string> essentials(k_essentials.begin(), k_essentials.end());
    for (const auto& row : rows) {
        for (const auto& key : row.keys) {
            SCOPED_TRACE(key);
            const Json& definition = settings.at(key);
            EXPECT_EQ(definition.at("section"), row.id);
            EXPECT_EQ(definition.at("level"), essentials.contains(key) ? "essential" : row.level);
        }
    }
}

TEST(BuiltinSchema, CountsEveryType) {
    const Json document = schema();
    std::map<std::string, int> counts;
    for (const auto& [key, definition] : document.at("settings").items()) {
        ++counts[definition.at("type").get<std::string>()];
    }
    const std::map<std::string, int> expected = {
        {"float", 119}, {"bool", 22},    {"hotkey", 7},       {"choice", 5},      {"int", 2},
        {"text", 2},    {"zoneList", 2}, {"viewDistance", 1}, {"zoneFactors", 1},
    };
    EXPECT_EQ(counts, expected);
}

TEST(BuiltinSchema, EverySettingIsDescribedForThePage) {
    const Json settings = schema().at("settings");
    for (const auto& [key, definition] : settings.items()) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(definition.at("label").get<std::string>().empty());
        EXPECT_FALSE(definition.at("help").get<std::string>().empty());
        ASSERT_TRUE(definition.contains("default"));
        const auto type = definition.at("type").get<std::string>();
        if (type == "float" || type == "int" || type == "viewDistance") {
            const double low = definition.at("min").get<double>();
            const double high = definition.at("max").get<double>();
            const double value = definition.at("default").get<double>();
            EXPECT_LT(low, high);
            EXPECT_LE(low, value);
            EXPECT_LE(value, high);
        } else if (type == "bool") {
            EXPECT_TRUE(definition.at("default").is_boolean());
        } else if (type == "choice") {
            bool listed = false;
            for (const auto& option : definition.at("options")) {
                listed = listed || option.at("value") == definition.at("default");
            }
            EXPECT_TRUE(listed);
        } else {
            EXPECT_TRUE(definition.at("default").is_string());
        }
        if (definition.contains("enabledWhen")) {
            for (const auto& condition : definition.at("enabledWhen")) {
                EXPECT_TRUE(settings.contains(condition.at("key")));
            }
        }
    }
}

TEST(BuiltinSchema, TellingDefinitionsAreExact) {
    // Everything but the display texts; `section` and `level` follow from the table above.
    const std::map<std::string, std::string> expected = {
        {"Enable", R"({"section":"engine","type":"bool","default":true,"level":"expert"})"},
        {"PlainGame", R"({"section":"engine","type":"bool","default":false,"level":"expert"})"},
        {"Quality",
         R"({"section":"quality","type":"choice","options":[{"value":1,"label":"Quarter resolution, 16 steps"},{"value":2,"label":"Half resolution, 24 steps"},{"value":3,"label":"Half resolution, 32 steps"}],"default":3,"level":"essential"})"},
        {"Density",
         R"({"section":"density","type":"float","min":0,"max":4,"decimals":2,"engineMin":0,"engineMax":10,"default":0.5,"level":"essential"})"},
        {"ShaftRange",
         R"({"section":"shafts","type":"float","min":30,"max":600,"decimals":0,"unit":"yd","enabledWhen":[{"key":"LightShafts","is":true}],"default":235,"level":"advanced"})"},
        {"LampCount",
         R"({"section":"night","type":"int","min":0,"max":128,"default":32,"level":"advanced"})"},
        {"LampShadows",
         R"({"section":"night","type":"float","min":0,"max":1,"decimals":2,"default":0.96,"level":"advanced"})"},
        {"WindowLight",
         R"({"section":"night","type":"float","min":0,"max":4,"decimals":2,"default":2.63,"level":"advanced"})"},
        {"SkyBrightness",
         R"({"section":"colour","type":"float","min":0.25,"max":8,"scale":"log","default":1,"level":"advanced"})"},
        {"ReliefRoads",
         R"({"section":"relief","group":"Ground","type":"float","min":0,"max":3,"step":0.05,"enabledWhen":[{"key":"Relief","is":true}],"default":0.4,"level":"advanced"})"},
        {"Lantern",
         R"({"section":"lantern","type":"choice","options":[{"value":0,"label":"Off"},{"value":1,"label":"In the dark"},{"value":2,"label":"Always"}],"default":0,"level":"essential"})"},
        {"FarClipMax",
         R"({"section":"world","type":"viewDistance","min":184,"max":1583.33,"decimals":0,"unit":"yd","off":0,"default":1583,"level":"essential"})"},
        {"ToggleKey",
         R"({"section":"hotkeys","type":"hotkey","default":"Ctrl+F12","level":"expert"})"},
        {"SpotKey",
         R"({"section":"hotkeys","type":"hotkey","default":"Ctrl+F5","level":"expert"})"},
        {"RegionKey",
         R"({"section":"hotkeys","type":"hotkey","default":"Ctrl+F3","level":"expert"})"},
        {"DrawLogVertexConstants",
         R"({"section":"debug","type":"text","default":"","level":"expert"})"},
    };
    const Json settings = schema().at("settings");
    for (const auto& [key, text] : expected) {
        SCOPED_TRACE(key);
        Json definition = settings.at(key);
        definition.erase("label");
        definition.erase("help");
        EXPECT_EQ(definition, Json::parse(text));
    }
    // Zone settings: only their types are fixed.
    EXPECT_EQ(settings.at("DryZones").at("type"), "zoneList");
    EXPECT_EQ(settings.at("GreenZones").at("type"), "zoneList");
    EXPECT_EQ(settings.at("ZoneDensity").at("type"), "zoneFactors");
}

TEST(BuiltinPresets, AreTheThreeShippedPresets) {
    const Json document = parse_json(builtin_presets_text()).value();
    EXPECT_TRUE(document.at("comment").is_string());
    EXPECT_EQ(document.at("default"), "ultra");
    const Json expected = Json::parse(R"([
      {"id": "performance", "label": "Performance",
       "help": "For modest PCs and laptops: the fog at quarter resolution, fewer lamps, no lamp shadows and the client's own view distance.",
       "values": {"Quality": 1, "ShaftRange": 120, "LampCount": 12, "LampShadows": 0,
                  "WindowLight": 1.5, "EffectLight": 0, "WaterMemory": false, "Puddles": 0,
                  "FarClipMax": 0, "Relief": false, "ReliefModels": false}},
      {"id": "balanced", "label": "Balanced",
       "help": "Most of the look at a lower cost: the fog at half resolution, fewer lamps and a shorter view distance.",
       "values": {"Quality": 2, "ShaftRange": 170, "LampCount": 24, "LampShadows": 0.6,
                  "FarClipMax": 1100, "Relief": false, "ReliefModels": false}},
      {"id": "ultra", "label": "Ultra",
       "help": "Everything on: the full fog, lamps, shadows, water and the longest view distance. The look the screenshots were taken with.",
       "values": {}}])");
    EXPECT_EQ(document.at("presets"), expected);
}

}  // namespace
}  // namespace morvathen::duskglass
