#include "app/platform/receive_buffer.hpp"

#include <winsock2.h>

#include <algorithm>
#include <limits>

namespace morvathen::platform {

bool limit_receive_buffer(std::intptr_t socket, std::uint64_t bytes) {
    const int size = static_cast<int>(std::min<std::uint64_t>(
        bytes, static_cast<std::uint64_t>(std::numeric_limits<int>::max())));
    return ::setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_RCVBUF,
                        reinterpret_cast<const char*>(&size), sizeof size) == 0;
}

}  // namespace morvathen::platform
