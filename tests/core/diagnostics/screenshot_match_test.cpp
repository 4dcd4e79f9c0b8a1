#include "core/diagnostics/screenshot_match.hpp"

#include <gtest/gtest.h>

#include "app/platform/local_time.hpp"
#include "tests/support/diagnostics_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

using test::ScopedTimeZone;
using test::set_modified;
using test::utc_seconds;

struct Picture {
    const char* name;
    std::int64_t offset;  // seconds after the spot
};

struct MatchCase {
    const char* name;
    std::vector<Picture> pictures;
    std::optional<std::string> expected;
};

// Runs each case in a fresh game folder, in two zones: the spot's saved text is local time.
class ScreenshotMatch : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenshotMatch, PicksTheClosestPictureWithinTenMinutes) {
    const ScopedTimeZone zone(GetParam());
    const std::string saved = "2026-11-06 18:09:30";
    const std::int64_t spot = *saved_time_instant(saved, platform::local_time_instants);
    const std::vector<MatchCase> cases = {
        {"599 s after", {{"a.jpg", 599}}, "a.jpg"},
        {"600 s after", {{"a.jpg", 600}}, "a.jpg"},
        {"601 s after", {{"a.jpg", 601}}, std::nullopt},
        {"600 s before", {{"a.jpg", -600}}, "a.jpg"},
        {"601 s before", {{"a.jpg", -601}}, std::nullopt},
        {"10 s before beats 20 s after", {{"after.jpg", 20}, {"before.jpg", -10}}, "before.jpg"},
        {"PNG in capitals", {{"SHOT.PNG", 5}}, "SHOT.PNG"},
        {"JPG in capitals", {{"SHOT.JPG", 5}}, "SHOT.JPG"},
        {"four-letter JPEG extension", {{"shot.jpeg", 0}}, std::nullopt},
        {"other files", {{"shot.bmp", 0}, {"shot.jpg.txt", 0}}, std::nullopt},
        {"jpeg beside a farther jpg", {{"near.jpeg", 1}, {"far.jpg", 300}}, "far.jpg"},
        {"no pictures", {}, std::nullopt},
        // The name goes to the page and back into a path: only plain names count.
        {"names Windows reads otherwise",
         {{"CON.jpg", 0}, {"nul .png", 0}, {"bell\x07.jpg", 0}, {"far.jpg", 300}},
         "far.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir game;
        std::filesystem::create_directories(game.path() / "Screenshots");
        for (const auto& picture : c.pictures) {
            set_modified(game.write(std::filesystem::path("Screenshots") / picture.name, "x"),
                         spot + picture.offset);
        }
        const auto found = find_screenshot(game.path(), saved, platform::local_time_instants);
        if (c.expected) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->filename().string(), *c.expected);
        } else {
            EXPECT_EQ(found, std::nullopt);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ScreenshotMatch, ::testing::Values("UTC", "Europe/Paris"),
                         [](const ::testing::TestParamInfo<const char*>& zone) {
                             return std::string(zone.param) == "UTC" ? "Utc" : "Paris";
                         });

TEST(ScreenshotMatchFolder, FoundInAnyLetterCase) {
    const test::TempDir game;
    const std::string saved = "2026-11-06 18:09:30";
    const auto spot = *saved_time_instant(saved, platform::local_time_instants);
    set_modified(game.write("SCREENSHOTS/WoWScrnShot_110626_180931.jpg", "x"), spot + 1);
    const auto found = find_screenshot(game.path(), saved, platform::local_time_instants);
    EXPECT_EQ(found, game / "SCREENSHOTS/WoWScrnShot_110626_180931.jpg");
}

TEST(ScreenshotMatchSavedText, OnlyTheExactFormOfAnExistingLocalTimeMatches) {
    const ScopedTimeZone zone("Europe/Paris");
    const test::TempDir game;
    // A picture at every instant the texts below could stand for.
    const auto picture = game.write("Screenshots/shot.jpg", "x");
    struct SavedCase {
        const char* name;
        const char* saved;
        std::int64_t picture_at;
        bool matches;
    };
    const std::vector<SavedCase> cases = {
        {"the saved form", "2026-11-06 18:09:30", utc_seconds(2026, 11, 6, 17, 9, 30), true},
        {"letter instead of the space", "2026-11-06T18:09:30", utc_seconds(2026, 11, 6, 17, 9, 30),
         false},
        {"without seconds", "2026-11-06 18:09", utc_seconds(2026, 11, 6, 17, 9, 0), false},
        {"trailing text", "2026-11-06 18:09:30 x", utc_seconds(2026, 11, 6, 17, 9, 30), false},
        {"no such day", "2026-02-30 18:09:30", utc_seconds(2026, 3, 2, 17, 9, 30), false},
        {"skipped by daylight saving", "2026-03-29 02:30:00", utc_seconds(2026, 3, 29, 1, 0, 0),
         false},
        {"repeated hour, first pass", "2026-10-25 02:30:00", utc_seconds(2026, 10, 25, 0, 30, 0),
         true},
        {"repeated hour, second pass is too far", "2026-10-25 02:30:00",
         utc_seconds(2026, 10, 25, 1, 30, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_modified(picture, c.picture_at);
        EXPECT_EQ(find_screenshot(game.path(), c.saved, platform::local_time_instants).has_value(),
                  c.matches);
    }
}

TEST(ScreenshotMatchFolder, MissingFolderOrPreEpochPictureGivesNoMatch) {
    const auto utc = [](const LocalDateTime& t) {
        return std::vector<std::int64_t>{utc_seconds(t.year, static_cast<unsigned>(t.month),
                                                     static_cast<unsigned>(t.day), t.hour, t.minute,
                                                     t.second)};
    };
    const test::TempDir game;
    EXPECT_EQ(find_screenshot(game.path(), "1970-01-01 00:00:00", utc), std::nullopt);
    set_modified(game.write("Screenshots/old.png", "x"), -1);
    EXPECT_EQ(find_screenshot(game.path(), "1970-01-01 00:00:00", utc), std::nullopt);
    set_modified(game.path() / "Screenshots/old.png", 0);
    EXPECT_TRUE(find_screenshot(game.path(), "1970-01-01 00:00:00", utc).has_value());
}

TEST(ScreenshotImageType, PngByExtensionElseJpeg) {
    EXPECT_EQ(screenshot_image_type("a/SHOT.PNG"), "png");
    EXPECT_EQ(screenshot_image_type("a/shot.png"), "png");
    EXPECT_EQ(screenshot_image_type("a/shot.JPG"), "jpeg");
    EXPECT_EQ(screenshot_image_type("a/shot.jpg"), "jpeg");
}

}  // namespace
}  // namespace morvathen
