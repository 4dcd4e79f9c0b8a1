#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "app/events.hpp"

namespace morvathen {

// Fans events out to the browsers connected to /api/events, each as one Server-Sent Events
// message serialised once. A browser gets only what happens while it is connected.
class EventStreams final : public EventSink {
public:
    class Stream {
    public:
        // The next messages, waiting at most until the keep-alive is due; nothing when closed.
        std::optional<std::string> next();

    private:
        friend class EventStreams;
        static constexpr std::size_t k_backlog = 1024;
        std::mutex m_mutex;
        std::condition_variable m_wake;
        std::deque<std::string> m_messages;
        bool m_closed = false;
    };

    void emit(std::string_view name, const Json& payload) override;
    std::shared_ptr<Stream> open();
    void close(const std::shared_ptr<Stream>& stream);
    void close_all();

private:
    static void push(Stream& stream, const std::string& message);

    std::mutex m_mutex;
    std::set<std::shared_ptr<Stream>> m_streams;
};

}  // namespace morvathen
