#include "core/diagnostics/attachments.hpp"

#include <gtest/gtest.h>

#include "tests/support/diagnostics_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

TEST(Attachments, ScreenshotUpToThreeMillionBytes) {
    const test::TempDir folder;
    const auto fits = folder.write("fits.jpg", std::string(k_screenshot_attachment_limit, 'a'));
    const auto over = folder.write("over.jpg", std::string(k_screenshot_attachment_limit + 1, 'a'));
    const auto small = folder.write("small.jpg", "abc");
    EXPECT_EQ(read_base64_attachment(small, k_screenshot_attachment_limit), "YWJj");
    EXPECT_EQ(read_base64_attachment(fits, k_screenshot_attachment_limit)->size(), 4'000'000U);
    EXPECT_EQ(read_base64_attachment(over, k_screenshot_attachment_limit), std::nullopt);
    EXPECT_EQ(read_base64_attachment(folder.path() / "none.jpg", k_screenshot_attachment_limit),
              std::nullopt);
}

TEST(Attachments, DumpSizeIsSentEvenWhenTheDumpIsTooLarge) {
    const test::TempDir folder;
    const auto large = folder.write("large.dmp", std::string(6'000'000, '\0'));
    const auto small = folder.write("small.dmp", std::string("MDMP"));

    const auto too_large = read_dump_attachment(large);
    EXPECT_EQ(too_large.base64, std::nullopt);
    EXPECT_EQ(too_large.size, 6'000'000U);

    const auto attached = read_dump_attachment(small);
    EXPECT_EQ(attached.base64, "TURNUA==");
    EXPECT_EQ(attached.size, 4U);

    const auto none = read_dump_attachment(std::nullopt);
    EXPECT_EQ(none.base64, std::nullopt);
    EXPECT_EQ(none.size, std::nullopt);
}

struct PathCase {
    const char* path;
    bool safe;
};

TEST(SpotSettingsPath, OnlyRelativePathsInsideTheGameFolder) {
    const std::vector<PathCase> cases = {
        {"Duskglass/spots/spot-1.ini", true},
        {"spot.ini", true},
        {"./spot.ini", true},
        {"../spot.ini", false},
        {"Duskglass/../../etc/passwd", false},
        {"a/..", false},
        {"..", false},
        {"/etc/passwd", false},
        {"//server/share/x.ini", false},
        {"\\\\server\\share\\x.ini", false},
        {"C:/Windows/win.ini", false},
        {"c:spot.ini", false},
        {"Duskglass/spot:stream", false},
        {"", false},
        {"Duskglass/spots/CON.ini", false},
        {"Duskglass/spots/spot-1.ini.", false},
        {"Duskglass/spots/spot\x01.ini", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(is_safe_settings_path(c.path), c.safe);
    }
}

TEST(SpotSettingsPath, ReadsOnlySafeReadableFiles) {
    const test::TempDir root;
    const auto game = root.path() / "game";
    root.write("game/Duskglass/spots/spot-1.ini", "[Main]\r\nBloom=1\xFF\r\n");
    root.write("outside.ini", "secret");
    EXPECT_EQ(read_spot_settings(game, "Duskglass/spots/spot-1.ini"),
              "[Main]\r\nBloom=1\xEF\xBF\xBD\r\n");
    EXPECT_EQ(read_spot_settings(game, "../outside.ini"), std::nullopt);
    EXPECT_EQ(read_spot_settings(game, (root.path() / "outside.ini").string()), std::nullopt);
    EXPECT_EQ(read_spot_settings(game, "Duskglass/missing.ini"), std::nullopt);
    EXPECT_EQ(read_spot_settings(game, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace morvathen
