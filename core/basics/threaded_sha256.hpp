#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/basics/sha256.hpp"

namespace morvathen {

// A SHA-256 digest computed on a thread of its own, so that a download's receiving and its
// hashing run side by side. Bytes are copied into blocks; at most a few blocks wait at any
// time, so memory stays flat in the amount hashed.
class ThreadedSha256 {
public:
    // Continues `start`, the digest of bytes already seen.
    explicit ThreadedSha256(Sha256 start = {});
    ~ThreadedSha256();
    ThreadedSha256(const ThreadedSha256&) = delete;
    ThreadedSha256& operator=(const ThreadedSha256&) = delete;

    void update(std::string_view bytes);
    // The digest of everything given; the object takes no more bytes afterwards.
    std::string finish_hex();

    static constexpr std::size_t k_block = std::size_t{1} << 20;
    static constexpr std::size_t k_blocks = 4;

private:
    // Hands the current block to the thread and waits for an empty one.
    void hand_over();
    void hash_blocks();
    void stop();

    Sha256 m_digest;
    std::string m_current;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_full;
    std::vector<std::string> m_empty;
    bool m_closing = false;
    std::thread m_thread;
};

}  // namespace morvathen
