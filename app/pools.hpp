#pragma once

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <type_traits>

namespace morvathen {

// The task pool runs asynchronous commands; the blocking pool takes their file work. Jobs,
// refreshes and uploads block their threads, so both pools are sized for several at once and
// a long job never keeps `status` or `news` waiting.
class Pools {
public:
    static constexpr std::size_t k_task_threads = 8;
    static constexpr std::size_t k_blocking_threads = 8;

    Pools() : m_tasks(k_task_threads), m_blocking(k_blocking_threads) {}
    ~Pools() { join(); }

    template <typename F>
    void post_task(F&& f) {
        asio::post(m_tasks, std::forward<F>(f));
    }

    template <typename F>
    void post_blocking(F&& f) {
        asio::post(m_blocking, std::forward<F>(f));
    }

    // Runs `f` on the blocking pool and waits for its answer.
    template <typename F>
    auto blocking(F&& f) -> std::invoke_result_t<F> {
        std::packaged_task<std::invoke_result_t<F>()> task(std::forward<F>(f));
        auto answer = task.get_future();
        asio::post(m_blocking, [&task] { task(); });
        return answer.get();
    }

    // Runs `f` on the task pool after `delay`. The wait holds no thread, and a wait still pending
    // when the pools join is dropped, so a delayed task never holds up the exit.
    template <typename F>
    void post_task_after(std::chrono::steady_clock::duration delay, F&& f) {
        auto timer = std::make_shared<asio::steady_timer>(m_tasks.get_executor(), delay);
        std::lock_guard lock(m_timers_mutex);
        if (m_timers_closed) {
            return;
        }
        m_timers.insert(timer);
        timer->async_wait(
            [this, timer, f = std::forward<F>(f)](const std::error_code& error) mutable {
                {
                    std::lock_guard forget(m_timers_mutex);
                    m_timers.erase(timer);
                }
                if (!error) {
                    f();
                }
            });
    }

    void join() {
        cancel_delayed();
        m_tasks.join();
        m_blocking.join();
    }

private:
    void cancel_delayed() {
        std::lock_guard lock(m_timers_mutex);
        m_timers_closed = true;
        for (const auto& timer : m_timers) {
            timer->cancel();
        }
    }

    asio::thread_pool m_tasks;
    asio::thread_pool m_blocking;
    std::mutex m_timers_mutex;
    std::set<std::shared_ptr<asio::steady_timer>> m_timers;
    bool m_timers_closed = false;
};

}  // namespace morvathen
