#include "core/basics/threaded_sha256.hpp"

#include <algorithm>

namespace morvathen {

ThreadedSha256::ThreadedSha256(Sha256 start) : m_digest(std::move(start)) {
    m_empty.resize(k_blocks - 1);
    for (auto& block : m_empty) {
        block.reserve(k_block);
    }
    m_current.reserve(k_block);
    m_thread = std::thread([this] { hash_blocks(); });
}

ThreadedSha256::~ThreadedSha256() {
    stop();
}

void ThreadedSha256::update(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t take = std::min(bytes.size(), k_block - m_current.size());
        m_current.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (m_current.size() == k_block) {
            hand_over();
        }
    }
}

std::string ThreadedSha256::finish_hex() {
    if (!m_current.empty()) {
        hand_over();
    }
    stop();
    return m_digest.finish_hex();
}

void ThreadedSha256::hand_over() {
    std::unique_lock lock(m_mutex);
    m_full.push_back(std::move(m_current));
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_empty.empty(); });
    m_current = std::move(m_empty.back());
    m_empty.pop_back();
    m_current.clear();
}

void ThreadedSha256::hash_blocks() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return !m_full.empty() || m_closing; });
        if (m_full.empty()) {
            return;
        }
        std::string block = std::move(m_full.front());
        m_full.pop_front();
        lock.unlock();
        m_digest.update(block);
        lock.lock();
        m_empty.push_back(std::move(block));
        m_changed.notify_all();
    }
}

// The thread hashes every block handed over before it ends.
void ThreadedSha256::stop() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

}  // namespace morvathen
