#include "app/platform/instance_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <thread>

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
    int reads = 0;
    const auto slow = [&](std::span<char> buffer, std::chrono::milliseconds left) -> std::size_t {
        ++reads;
        EXPECT_LE(left, 50ms);
        // A byte now and then, never a newline, within the wait.
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
        buffer[0] = 'x';
        return 1;
    };
    const std::string line = read_request_line(slow, 50ms);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(line, std::string(line.size(), 'x'));
    EXPECT_LT(line.size(), k_largest_instance_request);
}

}  // namespace
}  // namespace morvathen::platform
