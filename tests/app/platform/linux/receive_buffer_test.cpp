#include "app/platform/receive_buffer.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace morvathen::platform {
namespace {

TEST(ReceiveBuffer, TheSocketKeepsAboutTheSizeAsked) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    ASSERT_TRUE(limit_receive_buffer(socket, 100 * 1024));
    int size = 0;
    socklen_t length = sizeof size;
    ASSERT_EQ(::getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, &length), 0);
    // Linux doubles what it is given, for its own bookkeeping.
    EXPECT_GE(size, 100 * 1024);
    EXPECT_LE(size, 2 * 100 * 1024);
    ::close(socket);
    EXPECT_FALSE(limit_receive_buffer(-1, 100 * 1024));
}

}  // namespace
}  // namespace morvathen::platform
