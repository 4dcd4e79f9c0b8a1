#include "app/platform/instance_request.hpp"

#include <array>

#include "app/platform/single_instance.hpp"

namespace morvathen::platform {

std::string read_request_line(const ReadSome& read_some, std::chrono::milliseconds wait) {
    std::string request;
    const auto give_up = std::chrono::steady_clock::now() + wait;
    while (request.size() < k_largest_instance_request) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        std::array<char, 256> buffer;
        const std::size_t count = read_some(buffer, left);
        if (count == 0) {
            break;
        }
        request.append(buffer.data(), count);
        if (const auto end = request.find('\n'); end != std::string::npos) {
            request.resize(end);
            break;
        }
    }
    if (request.size() > k_largest_instance_request) {
        request.resize(k_largest_instance_request);
    }
    return request;
}

}  // namespace morvathen::platform
