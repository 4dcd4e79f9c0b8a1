#include "core/basics/digest_cache.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

using namespace std::chrono_literals;

const std::string k_digest_a(64, 'a');
const std::string k_digest_b(64, 'b');
const FileIdentity k_identity{.size = 10, .modified_ns = 1'000, .changed_ns = 2'000, .inode = 7};
const auto k_long_after = std::chrono::system_clock::time_point(1h);

TEST(DigestCache, KeepsADigestWhileTheIdentityHoldsAndAcrossItsText) {
    DigestCache cache;
    cache.remember_hashed("/game/Data/patch-Y.MPQ", k_identity, k_digest_a, k_long_after);
    EXPECT_TRUE(cache.changed());
    EXPECT_EQ(cache.find("/game/Data/patch-Y.MPQ", k_identity), k_digest_a);
    EXPECT_EQ(cache.find("/game/Data/patch-Z.MPQ", k_identity), std::nullopt);

    auto read = DigestCache::from_text(cache.text());
    EXPECT_FALSE(read.changed());
    EXPECT_EQ(read.find("/game/Data/patch-Y.MPQ", k_identity), k_digest_a);
}

TEST(DigestCache, AnyChangeOfIdentityDropsTheEntry) {
    struct Case {
        const char* name;
        FileIdentity now;
    };
    const Case cases[] = {
        {"rewritten with a new modification time", {10, 1'001, 2'000, 7}},
        {"same times but another size", {11, 1'000, 2'000, 7}},
        {"same size and modification time, replaced (new inode and change time)",
         {10, 1'000, 2'500, 8}},
        {"only the change time moved (times set back by hand)", {10, 1'000, 2'001, 7}},
        {"only the inode differs", {10, 1'000, 2'000, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DigestCache cache;
        cache.remember_verified("/a", k_identity, k_digest_a);
        cache.mark_saved();
        EXPECT_EQ(cache.find("/a", c.now), std::nullopt);
        EXPECT_EQ(cache.size(), 0u);
        EXPECT_TRUE(cache.changed());
        // The file as it was no longer has a digest either: it was dropped, not kept aside.
        EXPECT_EQ(cache.find("/a", k_identity), std::nullopt);
    }
}

// A file written in the same clock tick as the hashing began could change again without its
// times moving; such a digest is not kept, and neither is an older one for the same path.
TEST(DigestCache, ADigestOfAFileChangedJustBeforeHashingIsNotKept) {
    const auto began = std::chrono::system_clock::time_point(std::chrono::nanoseconds(2'000));
    DigestCache cache;
    cache.remember_verified("/a", k_identity, k_digest_a);
    cache.remember_hashed("/a", k_identity, k_digest_b, began);
    EXPECT_EQ(cache.find("/a", k_identity), std::nullopt);

    cache.remember_hashed("/a", k_identity, k_digest_b, began + 1ns);
    EXPECT_EQ(cache.find("/a", k_identity), k_digest_b);
}

TEST(DigestCache, ADamagedTextReadsAsAnEmptyCache) {
    const std::string entry = R"("/a": {"size": 10, "modifiedNs": 1000, "changedNs": 2000,
                                        "inode": 7, "sha256": ")" +
                              k_digest_a + R"("})";
    struct Case {
        const char* name;
        std::string text;
        std::size_t entries;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"not JSON", "\x01\x02 not json", 0},
        {"cut short", R"({"format": 1, "files": {)" + entry, 0},
        {"an array", "[]", 0},
        {"another format", R"({"format": 2, "files": {)" + entry + "}}", 0},
        {"format as text", R"({"format": "1", "files": {)" + entry + "}}", 0},
        {"files not an object", R"({"format": 1, "files": []})", 0},
        {"whole", R"({"format": 1, "files": {)" + entry + "}}", 1},
        {"a bad entry beside a good one",
         R"({"format": 1, "files": {)" + entry +
             R"(, "/b": {"size": -1, "modifiedNs": 1, "changedNs": 1, "inode": 1, "sha256": ")" +
             k_digest_a + R"("}, "/c": {"size": 1, "modifiedNs": 1, "changedNs": 1, "inode": 1,
             "sha256": "not hex"}, "/d": 3}})",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cache = DigestCache::from_text(c.text);
        EXPECT_EQ(cache.size(), c.entries);
        EXPECT_FALSE(cache.changed());
    }
}

TEST(DigestCache, UpperCaseDigestsAreKeptInLowerCaseAndOthersRefused) {
    DigestCache cache;
    cache.remember_verified("/a", k_identity, std::string(64, 'A'));
    EXPECT_EQ(cache.find("/a", k_identity), k_digest_a);
    cache.remember_verified("/b", k_identity, "abc");
    EXPECT_EQ(cache.find("/b", k_identity), std::nullopt);
}

}  // namespace
}  // namespace morvathen
