#pragma once

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <future>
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

    void join() {
        m_tasks.join();
        m_blocking.join();
    }

private:
    asio::thread_pool m_tasks;
    asio::thread_pool m_blocking;
};

}  // namespace morvathen
