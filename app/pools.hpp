#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace morvathen {

// The task pool runs asynchronous commands; the blocking pool takes their file work. Jobs,
// refreshes and uploads block their threads, so both pools are sized for several at once and
// a long job never keeps `status` or `news` waiting.
class Pools {
public:
    static constexpr std::size_t k_task_threads = 8;
    static constexpr std::size_t k_blocking_threads = 8;
    using Work = std::move_only_function<void()>;

    Pools();
    ~Pools();
    Pools(const Pools&) = delete;
    Pools& operator=(const Pools&) = delete;

    template <typename F>
    void post_task(F&& f) {
        post_task_work(Work(std::forward<F>(f)));
    }

    template <typename F>
    void post_blocking(F&& f) {
        post_blocking_work(Work(std::forward<F>(f)));
    }

    // Runs `f` on the blocking pool and waits for its answer.
    template <typename F>
    auto blocking(F&& f) -> std::invoke_result_t<F> {
        std::packaged_task<std::invoke_result_t<F>()> task(std::forward<F>(f));
        auto answer = task.get_future();
        post_blocking_work([&task] { task(); });
        return answer.get();
    }

    // Runs `f` on the task pool after `delay`. The wait holds no thread, and a wait still pending
    // when the pools join is dropped, so a delayed task never holds up the exit.
    template <typename F>
    void post_task_after(std::chrono::steady_clock::duration delay, F&& f) {
        post_task_after_work(delay, Work(std::forward<F>(f)));
    }

    void join();

private:
    // The thread pools live in pools.cpp alone: their library brings the system's headers
    // (windows.h on Windows, with its macros) to whatever includes it.
    void post_task_work(Work work);
    void post_blocking_work(Work work);
    void post_task_after_work(std::chrono::steady_clock::duration delay, Work work);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace morvathen
