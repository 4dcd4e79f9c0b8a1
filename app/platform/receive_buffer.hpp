#pragma once

#include <cstdint>

namespace morvathen::platform {

// Keeps the socket's receive buffer near `bytes`: the sender then sends no further ahead of
// what is read than that, where the system would let megabytes wait in the buffer. Answers
// whether the system took it.
bool limit_receive_buffer(std::intptr_t socket, std::uint64_t bytes);

}  // namespace morvathen::platform
