#include "app/platform/instance_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "app/platform/single_instance.hpp"

namespace morvathen::platform {
namespace {

using namespace std::chrono_literals;

// A peer that sends `chunks` one per read, then sends nothing more (0).
ReadSome peer_sending(std::deque<std::string> chunks) {
    return [chunks = std::move(chunks)](std::span<char> buffer,
                                        std::chrono::milliseconds) mutable -> std::size_t {
        if (chunks.empty()) {
            return 0;
        }
        std::string& next = chunks.front();
        const std::size_t count = std::min(next.size(), buffer.size());
        std::copy_n(next.begin(), count, buffer.begin());
        next.erase(0, count);
        if (next.empty()) {
            chunks.pop_front();
        }
        return count;
    };
}

TEST(InstanceRequest, ReadsOneLineWhateverThePeerDoes) {
    const std::string longest(k_largest_instance_request, 'x');
    struct Case {
        const char* name;
        std::deque<std::string> chunks;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"a line in one piece", {"--play Morvathen\n"}, "--play Morvathen"},
        {"a line in pieces", {"--pl", "ay Mor", "vathen\nignored"}, "--play Morvathen"},
        {"what came before the peer stopped", {"--play Mor"}, "--play Mor"},
        {"nothing", {}, ""},
        {"an empty line", {"\n--play Morvathen\n"}, ""},
        {"a line too long is cut", {longest, "yyyy\n"}, longest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_request_line(peer_sending(c.chunks), 5s), c.line);
    }
}

TEST(InstanceRequest, APeerThatNeverEndsItsLineIsNotWaitedForPastTheLimit) {
    std::vector<std::chrono::milliseconds> waits;
    // One byte, then silence: each wait ends empty, as a poll whose time passed does.
    const auto silent_after_one = [&](std::span<char> buffer,
                                      std::chrono::milliseconds left) -> std::size_t {
        waits.push_back(left);
        if (waits.size() > 1) {
            return 0;
        }
        buffer[0] = 'x';
        return 1;
    };
    EXPECT_EQ(read_request_line(silent_after_one, 50ms), "x");
    ASSERT_EQ(waits.size(), 2u);
    for (const auto wait : waits) {
        EXPECT_GT(wait, 0ms);
        EXPECT_LE(wait, 50ms);
    }
}

}  // namespace
}  // namespace morvathen::platform
