#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace morvathen {

// A small X client standing in for the game: a window that claims a process id through
// _NET_WM_PID and records the keys typed into it, beside a second window that can take the focus.
class XKeyRecorder {
public:
    // Nothing when the display cannot be opened.
    static std::unique_ptr<XKeyRecorder> open(const std::string& display, std::uint64_t process_id,
                                              const std::string& title);
    XKeyRecorder(const XKeyRecorder&) = delete;
    XKeyRecorder& operator=(const XKeyRecorder&) = delete;
    ~XKeyRecorder();

    // Gives the input focus to the second window.
    void focus_elsewhere();
    // What the window received so far (Return as a line feed), once every event sent before this
    // call has arrived.
    std::string typed();

private:
    struct Connections;
    explicit XKeyRecorder(std::unique_ptr<Connections> connections);
    void receive();

    std::unique_ptr<Connections> m_x;
    std::mutex m_mutex;
    std::condition_variable m_marked;
    std::string m_typed;
    long m_marks_sent = 0;
    long m_marks_seen = 0;
    std::thread m_thread;
};

}  // namespace morvathen
