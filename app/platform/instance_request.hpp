#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace morvathen::platform {

// Reads what a `read_some(buffer, time left)` may bring; 0 when the peer ended or the time passed.
using ReadSome = std::function<std::size_t(std::span<char>, std::chrono::milliseconds)>;

// The request line a second start sends right after connecting: what came by the time it ended
// the line, stopped sending or let `wait` pass, cut at `k_largest_instance_request`.
std::string read_request_line(const ReadSome& read_some, std::chrono::milliseconds wait);

}  // namespace morvathen::platform
