// The emulated link that the far-site download tests and benchmarks run over.
#include "tests/support/emulated_link.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace morvathen::test {
namespace {

using Side = EmulatedLink::Side;

// A listening socket on the server's side, answered once; the client's connect takes one round
// trip, the first byte back a second one.
TEST(EmulatedLink, CarriesTrafficWithItsDelayAndLeavesNothingBehind) {
    auto link = EmulatedLink::start({.one_way_delay = std::chrono::milliseconds(100)});
    if (!link) {
        GTEST_SKIP() << EmulatedLink::last_failure();
    }
    const auto path = link->namespace_path(Side::server);
    int listener = -1;
    {
        const EmulatedLink::Inside inside(*link, Side::server);
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
        ::inet_pton(AF_INET, link->address(Side::server).c_str(), &address.sin_addr);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listener, 1), 0);
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    std::thread server([listener] {
        const int peer = ::accept(listener, nullptr, nullptr);
        char byte = 'x';
        (void)!::write(peer, &byte, 1);
        ::close(peer);
    });

    std::chrono::steady_clock::duration round_trips{};
    {
        const EmulatedLink::Inside inside(*link, Side::client);
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0)
            << "the server's address is not reachable from the client's side";
        char byte = 0;
        ASSERT_EQ(::read(client, &byte, 1), 1);
        round_trips = std::chrono::steady_clock::now() - start;
        ::close(client);
    }
    server.join();
    ::close(listener);
    // The delay is the link's behaviour: two round trips can never take less.
    EXPECT_GE(round_trips, std::chrono::milliseconds(400));

    link.reset();
    EXPECT_FALSE(std::filesystem::exists(path)) << "the forwarder still holds the namespace";
}

}  // namespace
}  // namespace morvathen::test
