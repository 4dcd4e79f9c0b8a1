#include "app/shell/host/serve_event_streams.hpp"

#include <chrono>

namespace morvathen {

namespace {

// Comments keep idle connections (and proxies between) from timing out.
constexpr auto k_keep_alive = std::chrono::seconds(10);

}  // namespace

std::optional<std::string> EventStreams::Stream::next() {
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, k_keep_alive, [this] { return m_closed || !m_messages.empty(); });
    if (m_closed) {
        return std::nullopt;
    }
    if (m_messages.empty()) {
        return ": keep-alive\n\n";
    }
    std::string text;
    for (const auto& message : m_messages) {
        text += message;
    }
    m_messages.clear();
    return text;
}

void EventStreams::push(Stream& stream, const std::string& message) {
    {
        std::lock_guard lock(stream.m_mutex);
        // A browser that stopped reading loses its oldest events rather than our memory.
        if (stream.m_messages.size() >= Stream::k_backlog) {
            stream.m_messages.pop_front();
        }
        stream.m_messages.push_back(message);
    }
    stream.m_wake.notify_one();
}

void EventStreams::emit(std::string_view name, const Json& payload) {
    const std::string message =
        "event: " + std::string(name) + "\ndata: " + dump_compact(payload) + "\n\n";
    std::lock_guard lock(m_mutex);
    for (const auto& stream : m_streams) {
        push(*stream, message);
    }
}

std::shared_ptr<EventStreams::Stream> EventStreams::open() {
    auto stream = std::make_shared<Stream>();
    push(*stream, ": connected\n\n");
    std::lock_guard lock(m_mutex);
    m_streams.insert(stream);
    return stream;
}

void EventStreams::close(const std::shared_ptr<Stream>& stream) {
    {
        std::lock_guard lock(m_mutex);
        m_streams.erase(stream);
    }
    {
        std::lock_guard lock(stream->m_mutex);
        stream->m_closed = true;
    }
    stream->m_wake.notify_all();
}

void EventStreams::close_all() {
    std::set<std::shared_ptr<Stream>> streams;
    {
        std::lock_guard lock(m_mutex);
        streams.swap(m_streams);
    }
    for (const auto& stream : streams) {
        {
            std::lock_guard lock(stream->m_mutex);
            stream->m_closed = true;
        }
        stream->m_wake.notify_all();
    }
}

}  // namespace morvathen
