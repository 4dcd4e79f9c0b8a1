#include "app/platform/child_watch.hpp"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace morvathen::platform {

struct WatchedChild::State {
    pid_t process = 0;
    Ended ended;
    std::mutex mutex;
    std::condition_variable changed;
    // Set once the end has been seen; from then on the id may belong to another process and no
    // signal may be sent to it.
    bool exited = false;
    bool stopping = false;
    std::thread waiter;

    // Sends `signal` while the child is surely still ours (before its end was seen and reaped).
    void send(int signal) const {
        if (!exited) {
            ::kill(process, signal);
        }
    }

    // Waits for the child's end without reaping it, so that the id stays the child's until the
    // end is recorded, then reaps it and tells of it.
    void watch();
};

namespace {

int status_of(const siginfo_t& info) {
    switch (info.si_code) {
        case CLD_EXITED:
            return info.si_status;
        case CLD_KILLED:
        case CLD_DUMPED:
            return 128 + info.si_status;
        default:
            return -1;
    }
}

}  // namespace

void WatchedChild::State::watch() {
    siginfo_t info{};
    int waited = 0;
    do {
        waited = ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOWAIT);
    } while (waited != 0 && errno == EINTR);
    const int status = waited == 0 ? status_of(info) : -1;
    bool tell = false;
    {
        std::lock_guard lock(mutex);
        exited = true;
        while (::waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
        }
        tell = !stopping;
    }
    changed.notify_all();
    if (tell && ended) {
        ended(status);
    }
}

WatchedChild::WatchedChild(std::uint64_t process, Ended ended)
    : m_state(std::make_shared<State>()) {
    m_state->process = static_cast<pid_t>(process);
    m_state->ended = std::move(ended);
    m_state->waiter = std::thread([state = m_state] { state->watch(); });
}

WatchedChild::~WatchedChild() {
    stop();
}

WatchedChild::Stopped WatchedChild::stop(std::chrono::milliseconds grace) {
    auto& state = *m_state;
    Stopped outcome = Stopped::already;
    {
        std::unique_lock lock(state.mutex);
        if (state.stopping && !state.exited) {
            // Stopped before and not even a kill ended it.
            return Stopped::lingering;
        }
        state.stopping = true;
        if (!state.exited) {
            state.send(SIGTERM);
            state.send(SIGCONT);
            outcome = Stopped::asked;
            if (!state.changed.wait_for(lock, grace, [&] { return state.exited; })) {
                state.send(SIGKILL);
                outcome = Stopped::killed;
                if (!state.changed.wait_for(lock, k_kill_limit, [&] { return state.exited; })) {
                    outcome = Stopped::lingering;
                }
            }
        }
    }
    if (state.waiter.joinable()) {
        // A child that even a kill did not end keeps its waiter, which holds its own share of
        // the state; an ended one's waiter has only its report left to finish.
        if (outcome == Stopped::lingering || state.waiter.get_id() == std::this_thread::get_id()) {
            state.waiter.detach();
        } else {
            state.waiter.join();
        }
    }
    return outcome;
}

std::uint64_t WatchedChild::id() const {
    return static_cast<std::uint64_t>(m_state->process);
}

bool WatchedChild::running() const {
    std::lock_guard lock(m_state->mutex);
    return !m_state->exited;
}

}  // namespace morvathen::platform
