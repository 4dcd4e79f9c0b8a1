#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// Held by the one running launcher of this user: a lock, and a socket on which a later copy
// asks it to raise its window.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // Becomes readable when another copy asks; the shell watches it in its event loop. -1 where
    // the system has no such descriptor (Windows): the shell calls serve_request from a timer.
    virtual int request_fd() const = 0;
    // Takes one waiting request: when it comes from this user, calls `raise` and tells the
    // asking copy that its request was served. Never blocks.
    virtual void serve_request(const std::function<void()>& raise) = 0;
};

// The lock when this is the only launcher; null when another copy runs, which has then been
// asked to raise its window (this copy should exit). Fails only when the lock cannot be made.
Result<std::unique_ptr<InstanceLock>> claim_single_instance(const std::string& app_id);

}  // namespace morvathen::platform
