#include "app/jobs/hand_offs.hpp"

namespace morvathen {

std::shared_ptr<void> HandOffs::begin() {
    {
        std::lock_guard lock(m_mutex);
        ++m_count;
    }
    return std::shared_ptr<void>(nullptr, [this](void*) { end(); });
}

void HandOffs::end() {
    std::lock_guard lock(m_mutex);
    if (--m_count == 0) {
        m_idle.notify_all();
    }
}

bool HandOffs::wait_idle(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, limit, [this] { return m_count == 0; });
}

HandOffs& hand_offs() {
    static HandOffs record;
    return record;
}

}  // namespace morvathen
