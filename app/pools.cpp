#include "app/pools.hpp"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <mutex>
#include <set>
#include <system_error>

namespace morvathen {

struct Pools::Impl {
    asio::thread_pool tasks{k_task_threads};
    asio::thread_pool blocking{k_blocking_threads};
    std::mutex timers_mutex;
    std::set<std::shared_ptr<asio::steady_timer>> timers;
    bool timers_closed = false;

    void cancel_delayed() {
        std::lock_guard lock(timers_mutex);
        timers_closed = true;
        for (const auto& timer : timers) {
            timer->cancel();
        }
    }
};

Pools::Pools() : m_impl(std::make_unique<Impl>()) {}

Pools::~Pools() {
    join();
}

void Pools::post_task_work(Work work) {
    asio::post(m_impl->tasks, std::move(work));
}

void Pools::post_blocking_work(Work work) {
    asio::post(m_impl->blocking, std::move(work));
}

void Pools::post_task_after_work(std::chrono::steady_clock::duration delay, Work work) {
    Impl& impl = *m_impl;
    auto timer = std::make_shared<asio::steady_timer>(impl.tasks.get_executor(), delay);
    std::lock_guard lock(impl.timers_mutex);
    if (impl.timers_closed) {
        return;
    }
    impl.timers.insert(timer);
    timer->async_wait([&impl, timer, work = std::move(work)](const std::error_code& error) mutable {
        {
            std::lock_guard forget(impl.timers_mutex);
            impl.timers.erase(timer);
        }
        if (!error) {
            work();
        }
    });
}

void Pools::join() {
    m_impl->cancel_delayed();
    m_impl->tasks.join();
    m_impl->blocking.join();
}

}  // namespace morvathen
