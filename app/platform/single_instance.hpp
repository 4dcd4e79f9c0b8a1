#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// The longest request a later copy may send; longer ones are cut there.
inline constexpr std::size_t k_largest_instance_request = 1024;

// Held by the one running launcher of this user: a lock, and a socket on which a later copy
// asks it to raise its window, with a one-line request of its own (such as a realm to play).
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // Becomes readable when another copy asks; the shell watches it in its event loop. -1 where
    // the system has no such descriptor (Windows): the shell calls serve_request from a timer.
    virtual int request_fd() const = 0;
    // Takes one waiting request: when it comes from this user, calls `serve` with its text and
    // tells the asking copy that it was served. Waits for the text only a moment.
    virtual void serve_request(const std::function<void(std::string_view request)>& serve) = 0;
};

// The lock when this is the only launcher; null when another copy runs, which has then been
// sent `request` (one line, empty for none) and asked to raise its window: this copy should
// exit. Fails only when the lock cannot be made.
Result<std::unique_ptr<InstanceLock>> claim_single_instance(const std::string& app_id,
                                                            std::string_view request = {});

}  // namespace morvathen::platform
