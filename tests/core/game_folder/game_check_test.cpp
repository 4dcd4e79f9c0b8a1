#include "core/game_folder/game_check.hpp"

#include <gtest/gtest.h>

#include "tests/support/game_folder.hpp"

namespace morvathen {
namespace {

using test::ClientOptions;
using test::make_client;
using test::TempFolder;
using test::write_file;

struct CheckCase {
    const char* name;
    ClientOptions client;
    std::optional<std::string> locale;
    std::optional<std::string> problem;
};

TEST(GameCheck, FindsTheClientAndItsProblems) {
    const std::vector<CheckCase> cases = {
        {"the required version", {}, "enUS", std::nullopt},
        {"no version block passes",
         {.version = std::nullopt, .locale = "enGB"},
         "enGB",
         std::nullopt},
        {"3.3.5.12340 without lichking.MPQ", {.lichking = false}, std::nullopt, "notWotlk"},
        {"another build", {.version = FileVersion{3, 3, 5, 12213}}, std::nullopt, "notWotlk"},
        {"another version", {.version = FileVersion{4, 3, 4, 15595}}, std::nullopt, "notWotlk"},
        {"no language folder", {.locale = ""}, std::nullopt, "noLocale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        make_client(temp.path(), c.client);
        const auto check = check_game_folder(temp.path());
        EXPECT_EQ(check.path, temp.path().string());
        EXPECT_EQ(check.ok, !c.problem.has_value());
        EXPECT_EQ(check.locale, c.locale);
        EXPECT_EQ(check.problem, c.problem);
    }
}

TEST(GameCheck, MissingFolderAndMissingExecutable) {
    TempFolder temp;
    const auto missing = check_game_folder(temp / "nowhere");
    EXPECT_EQ(missing.path, (temp / "nowhere").string());
    EXPECT_EQ(missing.problem, "missing");
    EXPECT_FALSE(missing.ok);

    write_file(temp / "file", "x");
    EXPECT_EQ(check_game_folder(temp / "file").problem, "missing");

    std::filesystem::create_directories(temp / "empty" / "Wow.exe");
    EXPECT_EQ(check_game_folder(temp / "empty").problem, "noWow");
}

TEST(GameCheck, WritesItsMembersInOrder) {
    const GameCheck check{.path = "/g", .ok = true, .locale = "deDE", .problem = std::nullopt};
    EXPECT_EQ(dump_compact(write_record(check)),
              R"({"path":"/g","ok":true,"locale":"deDE","problem":null})");
}

TEST(GameCheck, PathTextReplacesIllFormedBytes) {
    EXPECT_EQ(path_text(std::filesystem::path("/games/W\xFFo")), "/games/W\xEF\xBF\xBDo");
    EXPECT_EQ(path_text(std::filesystem::path("/games/Wö")), "/games/Wö");
}

TEST(FileVersion, ReadsTheFirstBlockWhenItIsWhole) {
    EXPECT_EQ(find_file_version(test::executable_bytes(k_client_version)), k_client_version);
    EXPECT_EQ(find_file_version(test::executable_bytes(k_client_version, 16)), k_client_version);
    // The first signature decides, even when it is too close to the end to hold a version.
    EXPECT_EQ(find_file_version(test::executable_bytes(k_client_version, 15)), std::nullopt);
    EXPECT_EQ(find_file_version(test::executable_bytes(std::nullopt)), std::nullopt);
    const auto twice =
        test::executable_bytes(FileVersion{1, 2, 3, 4}) + test::executable_bytes(k_client_version);
    EXPECT_EQ(find_file_version(twice), (FileVersion{1, 2, 3, 4}));
}

TEST(GameCheck, TooShortVersionBlockPasses) {
    TempFolder temp;
    make_client(temp.path());
    write_file(temp / "Wow.exe", test::executable_bytes(FileVersion{1, 0, 0, 1}, 12));
    EXPECT_TRUE(check_game_folder(temp.path()).ok);
}

TEST(Locale, TakesTheFirstFolderWithItsArchive) {
    TempFolder temp;
    const auto data = temp / "Data";
    write_file(data / "enUS" / "locale-enUS.MPQ", "x");
    write_file(data / "deDE" / "locale-deDE.MPQ", "x");
    EXPECT_EQ(detect_locale(temp.path()), "deDE");

    TempFolder other;
    write_file(other / "Data" / "deDE" / "readme.txt", "x");         // no archive: not a candidate
    write_file(other / "Data" / "frFR2" / "locale-frFR2.MPQ", "x");  // five bytes: never
    write_file(other / "Data" / "esES" / "locale-esES.MPQ" / "x", "folder, not a file");
    write_file(other / "Data" / "ruRU", "a file");
    EXPECT_EQ(detect_locale(other.path()), std::nullopt);
    write_file(other / "Data" / "enUS" / "locale-enUS.MPQ", "x");
    EXPECT_EQ(detect_locale(other.path()), "enUS");

    EXPECT_EQ(detect_locale(temp / "nowhere"), std::nullopt);
}

}  // namespace
}  // namespace morvathen
