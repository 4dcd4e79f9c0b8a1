#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace morvathen::platform {

// A child process of this one that a thread of its own waits for: the child is reaped as soon as
// it ends, so that it never lingers as a zombie, and `ended` is told of an end that `stop` did
// not ask for. `ended` runs on that thread and gets the exit code (128 + the signal when a signal
// ended it; -1 when the end cannot be told). Give it no other waiter.
class WatchedChild {
public:
    using Ended = std::function<void(int status)>;
    enum class Stopped { already, asked, killed, lingering };

    // How long `stop` waits for a killed child, which it cannot make go faster.
    static constexpr std::chrono::seconds k_kill_limit{5};

    WatchedChild(std::uint64_t process, Ended ended);
    WatchedChild(const WatchedChild&) = delete;
    WatchedChild& operator=(const WatchedChild&) = delete;
    // Stops the child as `stop` does, with `k_default_grace`.
    ~WatchedChild();

    static constexpr std::chrono::seconds k_default_grace{3};

    // Asks the child to end (SIGTERM; a stopped child is continued to see it), waits up to
    // `grace` for it, then kills it and waits for it to be reaped. Answers how it ended:
    // `already` ended before, ended when `asked`, `killed`, or still `lingering` after the
    // kill limit (the process is then no longer waited for).
    Stopped stop(std::chrono::milliseconds grace = k_default_grace);

    std::uint64_t id() const;
    bool running() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace morvathen::platform
