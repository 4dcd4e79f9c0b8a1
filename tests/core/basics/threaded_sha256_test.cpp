#include "core/basics/threaded_sha256.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace morvathen {
namespace {

constexpr std::size_t k_block = ThreadedSha256::k_block;

std::string bytes_of(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    }
    return bytes;
}

// Fed in pieces of `piece` bytes, the digest equals the one over the whole at once.
TEST(ThreadedSha256, MatchesTheDigestOfTheWholeWhateverThePieces) {
    struct Case {
        const char* name;
        std::size_t length;
        std::size_t piece;
    };
    const std::vector<Case> cases = {
        {"nothing", 0, 1},
        {"one byte", 1, 1},
        {"exactly one block", k_block, k_block},
        {"a block and a byte", k_block + 1, k_block + 1},
        {"more blocks than wait at once, in odd pieces",
         (ThreadedSha256::k_blocks + 3) * k_block + 17, 16411},
        {"pieces larger than a block", 5 * k_block + 3, 2 * k_block + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = bytes_of(c.length);
        ThreadedSha256 digest;
        for (std::size_t at = 0; at < bytes.size(); at += c.piece) {
            digest.update(std::string_view(bytes).substr(at, c.piece));
        }
        EXPECT_EQ(digest.finish_hex(), sha256_hex(bytes));
    }
}

TEST(ThreadedSha256, ContinuesADigestOfBytesAlreadySeen) {
    const std::string bytes = bytes_of(3 * k_block + 5);
    Sha256 start;
    start.update(std::string_view(bytes).substr(0, k_block + 2));
    ThreadedSha256 digest(std::move(start));
    digest.update(std::string_view(bytes).substr(k_block + 2));
    EXPECT_EQ(digest.finish_hex(), sha256_hex(bytes));
}

TEST(ThreadedSha256, EndsItsThreadWhenDroppedUnfinished) {
    ThreadedSha256 digest;
    digest.update(bytes_of(2 * k_block + 1));
}

}  // namespace
}  // namespace morvathen
