#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace morvathen {

// Runs work one at a time, in arrival order, on the pool that `post` hands it to: the commands
// that took turns on the window's thread keep their turns off it. A pool thread is held only
// while work waits.
class InTurn {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit InTurn(Post post) : m_post(std::move(post)) {}

    void run(std::function<void()> work);

private:
    // Shared with the pool thread that runs the line: the last work may answer, and its caller
    // let this go, before that thread has left the line.
    struct Line {
        std::mutex mutex;
        std::deque<std::function<void()>> waiting;
        bool draining = false;
    };

    static void drain(Line& line);

    Post m_post;
    std::shared_ptr<Line> m_line = std::make_shared<Line>();
};

}  // namespace morvathen
