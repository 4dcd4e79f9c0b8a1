#include "app/platform/child_watch.hpp"

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

struct WatchedChild::State {
    std::uint64_t process = 0;
    // Held from the start, so that the id cannot pass to another process while it is watched.
    windows::Handle handle;
    Ended ended;
    std::mutex mutex;
    std::condition_variable changed;
    bool exited = false;
    bool stopping = false;
    std::thread waiter;

    void watch();
};

namespace {

// Windows has no polite signal: a program with windows is asked to close them.
BOOL CALLBACK close_window_of(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(process)) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

}  // namespace

void WatchedChild::State::watch() {
    int status = -1;
    if (handle.valid() && WaitForSingleObject(handle.get(), INFINITE) == WAIT_OBJECT_0) {
        DWORD code = 0;
        if (GetExitCodeProcess(handle.get(), &code)) {
            status = static_cast<int>(code);
        }
    }
    bool tell = false;
    {
        std::lock_guard lock(mutex);
        exited = true;
        tell = !stopping;
    }
    changed.notify_all();
    if (tell && ended) {
        ended(status);
    }
}

WatchedChild::WatchedChild(std::uint64_t process, Ended ended)
    : m_state(std::make_shared<State>()) {
    m_state->process = process;
    m_state->handle.reset(
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                    static_cast<DWORD>(process)));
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
            return Stopped::lingering;
        }
        state.stopping = true;
        if (!state.exited) {
            EnumWindows(close_window_of, static_cast<LPARAM>(state.process));
            outcome = Stopped::asked;
            if (!state.changed.wait_for(lock, grace, [&] { return state.exited; })) {
                TerminateProcess(state.handle.get(), 1);
                outcome = Stopped::killed;
                if (!state.changed.wait_for(lock, k_kill_limit, [&] { return state.exited; })) {
                    outcome = Stopped::lingering;
                }
            }
        }
    }
    if (state.waiter.joinable()) {
        if (outcome == Stopped::lingering || state.waiter.get_id() == std::this_thread::get_id()) {
            state.waiter.detach();
        } else {
            state.waiter.join();
        }
    }
    return outcome;
}

std::uint64_t WatchedChild::id() const {
    return m_state->process;
}

bool WatchedChild::running() const {
    std::lock_guard lock(m_state->mutex);
    return !m_state->exited;
}

}  // namespace morvathen::platform
