#include "core/diagnostics/spots.hpp"

#include <gtest/gtest.h>

#include "tests/support/diagnostics_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

std::vector<std::uint32_t> numbers(const std::vector<Spot>& spots) {
    std::vector<std::uint32_t> out;
    for (const auto& spot : spots) {
        out.push_back(spot.number);
    }
    return out;
}

TEST(SpotsFile, ReadsTheValueLinesOfEachSection) {
    const std::string text =
        "mod header, ignored\r\n"
        "[spot 1]\r\n"
        "saved = 2026-11-06 18:05:00\r\n"
        "map = 571\r\n"
        "game time = 14:32 (server)\r\n"
        "weather = rain 0.65\r\n"
        "indoors = 0.5\r\n"
        "settings = Duskglass\\spots\\spot-1.ini\r\n"
        "position = 1 2 3\r\n";
    const auto spots = parse_spots(text);
    ASSERT_EQ(spots.size(), 1U);
    const Spot& spot = spots[0];
    EXPECT_EQ(spot.number, 1U);
    EXPECT_EQ(spot.saved, "2026-11-06 18:05:00");
    EXPECT_EQ(spot.map, 571);
    EXPECT_EQ(spot.game_time, "14:32");
    EXPECT_EQ(spot.weather, "rain 0.65");
    EXPECT_TRUE(spot.indoors);
    EXPECT_EQ(spot.settings_file, "Duskglass/spots/spot-1.ini");
    EXPECT_EQ(spot.text,
              "[spot 1]\nsaved = 2026-11-06 18:05:00\nmap = 571\ngame time = 14:32 (server)\n"
              "weather = rain 0.65\nindoors = 0.5\nsettings = Duskglass\\spots\\spot-1.ini\n"
              "position = 1 2 3\n");
    EXPECT_EQ(spot.screenshot, std::nullopt);
    EXPECT_EQ(spot.sent, std::nullopt);
}

struct FieldCase {
    const char* name;
    std::string lines;  // after "[spot 7]\nsaved = 2026-01-01 00:00:00\n"
    Spot expected;      // number, saved and text are not compared
};

TEST(SpotsFile, MissingAndOddValuesTakeTheirDefaults) {
    const auto with = [](auto change) {
        Spot spot;
        change(spot);
        return spot;
    };
    const std::vector<FieldCase> cases = {
        {"nothing but saved", "", Spot{}},
        {"map not a number", "map = north\n", Spot{}},
        {"negative map", "map = -5\n", with([](Spot& s) { s.map = -5; })},
        {"game time without a space", "game time = 06:00\n",
         with([](Spot& s) { s.game_time = "06:00"; })},
        {"indoors below half", "indoors = 0.49\n", Spot{}},
        {"indoors one", "indoors = 1\n", with([](Spot& s) { s.indoors = true; })},
        {"indoors not a number", "indoors = yes\n", Spot{}},
        {"settings not saved", "settings = not saved\n", Spot{}},
        {"first line of a key counts", "weather = fog\nweather = snow\n",
         with([](Spot& s) { s.weather = "fog"; })},
        {"value trimmed", "weather = fog  \t\n", with([](Spot& s) { s.weather = "fog"; })},
        {"key is case-sensitive", "Weather = fog\n", Spot{}},
        {"key needs spaces around equals", "weather=fog\n", Spot{}},
        {"key must start the line", " weather = fog\n", Spot{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto spots = parse_spots("[spot 7]\nsaved = 2026-01-01 00:00:00\n" + c.lines);
        ASSERT_EQ(spots.size(), 1U);
        Spot got = spots[0];
        got.number = 0;
        got.saved.clear();
        got.text.clear();
        EXPECT_EQ(got, c.expected);
    }
}

struct SectionCase {
    const char* name;
    std::string text;
    std::vector<std::uint32_t> numbers;
};

TEST(SpotsFile, SkipsBrokenSectionsAndListsTheNewestFirst) {
    const std::vector<SectionCase> cases = {
        {"later spot of the same day first",
         "[spot 1]\nsaved = 2026-11-06 18:05:00\n[spot 2]\nsaved = 2026-11-06 18:09:30\n",
         {2, 1}},
        {"saved written without spaces is skipped",
         "[spot 1]\nsaved=2026-11-06 18:05:00\n[spot 2]\nsaved = 2026-11-06 18:09:30\n",
         {2}},
        {"number that does not read",
         "[spot x]\nsaved = 2026-11-06 18:05:00\n[spot 3]\nsaved = 2026-11-06 18:05:00\n",
         {3}},
        {"number too large for 32 bits", "[spot 4294967296]\nsaved = 2026-11-06 18:05:00\n", {}},
        {"number trimmed", "[spot  12 ]\nsaved = 2026-11-06 18:05:00\n", {12}},
        {"section without a closing bracket", "[spot 5\nsaved = 2026-11-06 18:05:00\n", {}},
        {"equal saved texts by number",
         "[spot 3]\nsaved = 2026-11-06 18:05:00\n[spot 9]\nsaved = 2026-11-06 18:05:00\n"
         "[spot 4]\nsaved = 2026-11-06 18:05:00\n",
         {9, 4, 3}},
        {"longer text after its prefix",
         "[spot 1]\nsaved = 2026-11-06 18:05\n[spot 2]\nsaved = 2026-11-06 18:05:00\n",
         {2, 1}},
        {"saved of the next section does not count",
         "[spot 1]\nmap = 1\n[spot 2]\nsaved = 2026-11-06 18:05:00\n",
         {2}},
        {"empty file", "", {}},
        {"no sections", "saved = 2026-11-06 18:05:00\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numbers(parse_spots(c.text)), c.numbers);
    }
}

TEST(SpotsFile, SectionTextRunsToTheNextMark) {
    const auto spots = parse_spots(
        "[spot 1]\r\nsaved = 2026-11-06 18:05:00\r\nnote = a\rb\r\n\r\n[spot 2] extra\n"
        "saved = 2026-11-06 18:09:30");
    ASSERT_EQ(spots.size(), 2U);
    EXPECT_EQ(spots[0].text, "[spot 2] extra\nsaved = 2026-11-06 18:09:30");
    EXPECT_EQ(spots[1].text, "[spot 1]\nsaved = 2026-11-06 18:05:00\nnote = a\rb\n\n");
}

TEST(SpotsFile, RecordMembersInOrder) {
    Spot spot;
    spot.number = 2;
    spot.saved = "2026-11-06 18:09:30";
    spot.settings_file = "a/b.ini";
    spot.text = "[spot 2]";
    spot.screenshot = "WoWScrnShot_110626_180935.jpg";
    spot.sent = SentReport{41, 1793984000};
    const Json expected = parse_json(R"({"number":2,"saved":"2026-11-06 18:09:30","map":-1,
        "gameTime":"","weather":"clear","indoors":false,"settingsFile":"a/b.ini",
        "text":"[spot 2]","screenshot":"WoWScrnShot_110626_180935.jpg",
        "sent":{"id":41,"sentAt":1793984000}})")
                              .value();
    EXPECT_EQ(dump_compact(write_record(spot)), dump_compact(expected));
}

TEST(SpotsFile, ReadsTheGameFoldersFile) {
    const test::TempDir game;
    EXPECT_TRUE(read_spots(game.path()).empty());
    game.write(std::string(k_spots_file_name),
               "[spot 1]\nsaved = 2026-11-06 18:05:00\n[spot 2]\nsaved = 2026-11-06 18:09:30\n");
    EXPECT_EQ(numbers(read_spots(game.path())), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(find_spot(game.path(), 2, "2026-11-06 18:09:30")->number, 2U);
    EXPECT_EQ(find_spot(game.path(), 2, "2026-11-06 18:05:00"), std::nullopt);
}

}  // namespace
}  // namespace morvathen
