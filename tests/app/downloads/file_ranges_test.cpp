#include "app/downloads/file_ranges.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

constexpr std::string_view k_sha = "AB12";

TEST(FileRanges, SplitGivesTheSecondHalfOfTheWidestRest) {
    FileRanges ranges(1000, 100);
    const auto second = ranges.split({0}, 100);
    ASSERT_TRUE(second);
    EXPECT_EQ(ranges[0].end, 550u);
    EXPECT_EQ(ranges[*second].first, 550u);
    EXPECT_EQ(ranges[*second].next, 550u);
    EXPECT_EQ(ranges[*second].end, 1000u);

    ranges[0].next = 500;  // 50 left; the new range has 450
    const auto third = ranges.split({0, *second}, 100);
    ASSERT_TRUE(third);
    EXPECT_EQ(ranges[*second].end, 775u);
    EXPECT_EQ(ranges[*third].first, 775u);

    // A rest shorter than two pieces stays whole.
    EXPECT_FALSE(ranges.split({0}, 100));
    EXPECT_FALSE(ranges.split({}, 1));
}

TEST(FileRanges, PrefixStopsAtTheFirstGap) {
    struct Case {
        const char* name;
        std::vector<std::uint64_t> nexts;  // of ranges [0,100) [100,200) [200,300)
        std::uint64_t prefix;
        std::uint64_t written;
    };
    const std::vector<Case> cases = {
        {"nothing", {0, 100, 200}, 0, 0},
        {"inside the first", {40, 150, 200}, 40, 90},
        {"first whole, second begun", {100, 130, 250}, 130, 180},
        {"first whole, second not begun", {100, 100, 300}, 100, 200},
        {"all whole", {100, 200, 300}, 300, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileRanges ranges(300, 0);
        ranges[0].end = 100;
        auto text = ranges.write(k_sha);
        text += "100 200 100\n200 300 200\n";
        auto read = FileRanges::read(text, 300, k_sha);
        ASSERT_TRUE(read) << read.error().chain_text();
        for (std::size_t i = 0; i < 3; ++i) {
            (*read)[i].next = c.nexts[i];
        }
        EXPECT_EQ(read->prefix(), c.prefix);
        EXPECT_EQ(read->written(), c.written);
        EXPECT_EQ(read->complete(), c.prefix == 300);
    }
}

TEST(FileRanges, TextRoundTripsAndRejectsWhatDoesNotFit) {
    FileRanges ranges(1000, 300);
    const auto second = ranges.split({0}, 10);
    ranges[*second].next = 900;
    const auto text = ranges.write(k_sha);
    const auto read = FileRanges::read(text, 1000, "ab12");
    ASSERT_TRUE(read) << read.error().chain_text();
    EXPECT_EQ(read->write(k_sha), text);
    EXPECT_EQ(read->written(), ranges.written());

    struct Case {
        const char* name;
        std::string text;
        std::uint64_t size;
        std::string_view sha;
    };
    const std::string head = "morvathen-ranges 1\n1000 ab12\n";
    const std::vector<Case> cases = {
        {"another size", text, 999, k_sha},
        {"another digest", text, 1000, "ab13"},
        {"another heading", "ranges 2\n1000 ab12\n0 1000 0\n", 1000, k_sha},
        {"a gap", head + "0 400 0\n500 1000 500\n", 1000, k_sha},
        {"an overlap", head + "0 600 0\n500 1000 500\n", 1000, k_sha},
        {"written past its end", head + "0 1000 1001\n", 1000, k_sha},
        {"written before its start", head + "0 500 0\n500 1000 400\n", 1000, k_sha},
        {"short of the file", head + "0 900 0\n", 1000, k_sha},
        {"no ranges", head, 1000, k_sha},
        {"a broken line", head + "0 1000\n", 1000, k_sha},
        {"not numbers", head + "0 1000 x\n", 1000, k_sha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FileRanges::read(c.text, c.size, c.sha));
    }
}

}  // namespace
}  // namespace morvathen
