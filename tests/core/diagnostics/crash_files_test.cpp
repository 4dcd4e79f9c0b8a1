#include <gtest/gtest.h>

#include "core/diagnostics/crash_candidates.hpp"
#include "core/diagnostics/crash_store.hpp"
#include "tests/support/diagnostics_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

using test::set_modified;

constexpr std::int64_t k_day = 24 * 60 * 60;

TEST(CrashCandidates, RecentReportsOldestFirstWithTheirDumps) {
    const test::TempDir game;
    const std::int64_t now = test::now_seconds();
    struct File {
        const char* name;
        std::int64_t age;
    };
    const std::vector<File> files = {
        {"Errors/b-Error.txt", 2 * k_day},
        {"Errors/a-Error.txt", 2 * k_day},
        {"Errors/Wow-CRASH.TXT", 1 * k_day},
        {"Errors/future-error.txt", -k_day},
        {"Errors/edge-error.txt", 7 * k_day},
        {"Errors/old-error.txt", 8 * k_day},
        {"Errors/notes.txt", 0},
        {"Errors/x-error.log", 0},
        {"Errors/b-Error.dmp", 0},
    };
    for (const auto& file : files) {
        set_modified(game.write(file.name, "x"), now - file.age);
    }
    const auto candidates = crash_candidates(game.path(), now);
    std::vector<std::string> names;
    for (const auto& c : candidates) {
        names.push_back(c.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"edge-error", "a-Error", "b-Error", "Wow-CRASH",
                                               "future-error"}));
    EXPECT_EQ(candidates[2].dump, game.path() / "Errors/b-Error.dmp");
    EXPECT_EQ(candidates[1].dump, std::nullopt);
    EXPECT_EQ(candidates[2].path, game.path() / "Errors/b-Error.txt");
    EXPECT_EQ(candidates[2].modified, now - 2 * k_day);
}

TEST(CrashCandidates, MissingFolderHasNone) {
    const test::TempDir game;
    EXPECT_TRUE(crash_candidates(game.path(), test::now_seconds()).empty());
}

TEST(CrashCandidates, ReportIsReadUpToItsLimitAsUtf8) {
    const test::TempDir game;
    std::string text(k_crash_report_limit - 1, 'a');
    text += "\xC3\xA9tail";  // the limit cuts the two-byte letter in half
    const auto read = read_crash_report(game.write("Errors/x-error.txt", text));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), k_crash_report_limit - 1 + 3);
    EXPECT_TRUE(read->ends_with("a\xEF\xBF\xBD"));
    EXPECT_FALSE(read_crash_report(game.path() / "Errors/none-error.txt").has_value());
}

TEST(CrashStore, PruningKeepsOnlyCurrentCandidates) {
    const test::TempDir game;
    const std::int64_t now = test::now_seconds();
    set_modified(game.write("Errors/old-error.txt", "x"), now - 8 * k_day);
    set_modified(game.write("Errors/new-error.txt", "x"), now - k_day);
    CrashStore store = {{"old-error", 12}, {"new-error", 0}, {"gone-error", 7}};
    prune_crash_store(store, crash_candidates(game.path(), now));
    EXPECT_EQ(store, (CrashStore{{"new-error", 0}}));
}

TEST(CrashStore, TextIsCompactInByteOrder) {
    const CrashStore store = {{"b-error", 0}, {"B-error", 17}, {"\xC3\xA9-error", 3}};
    EXPECT_EQ(crash_store_text(store), "{\"B-error\":17,\"b-error\":0,\"\xC3\xA9-error\":3}");
    EXPECT_EQ(crash_store_from_text(crash_store_text(store)), store);
    struct BrokenCase {
        const char* name;
        const char* text;
    };
    for (const auto& c : std::vector<BrokenCase>{{"empty", ""},
                                                 {"not json", "{"},
                                                 {"array", "[]"},
                                                 {"negative number", R"({"a":-1})"},
                                                 {"text value", R"({"a":"1"})"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(crash_store_from_text(c.text).empty());
    }
}

}  // namespace
}  // namespace morvathen
