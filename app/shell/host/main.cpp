// The launcher without a window: one JSON request per line on standard input, one JSON line per
// answer or event on standard output. Integration tests drive the back end through it.
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "app/commands/dispatcher.hpp"
#include "app/setup.hpp"

namespace morvathen {
namespace {

class LineWriter final : public EventSink {
public:
    void emit(std::string_view name, const Json& payload) override {
        write(Json{{"event", name}, {"payload", payload}});
    }
    void write(const Json& line) {
        const std::string text = dump_compact(line) + "\n";
        std::lock_guard lock(m_mutex);
        std::cout << text << std::flush;
    }

private:
    std::mutex m_mutex;
};

// Runs the main commands one at a time, in arrival order, as the window's main thread would.
class MainQueue {
public:
    MainQueue() : m_thread([this] { run(); }) {}
    ~MainQueue() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void post(std::function<void()> work) {
        {
            std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(work));
        }
        m_wake.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
            if (m_work.empty()) {
                return;
            }
            auto work = std::move(m_work.front());
            m_work.pop_front();
            lock.unlock();
            work();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_stopping = false;
    std::thread m_thread;
};

// Counts calls still running so that the host answers everything it read before it exits.
class Outstanding {
public:
    void add() {
        std::lock_guard lock(m_mutex);
        ++m_count;
    }
    void done() {
        std::lock_guard lock(m_mutex);
        if (--m_count == 0) {
            m_idle.notify_all();
        }
    }
    void wait_idle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_count == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::size_t m_count = 0;
};

int run_host() {
    LineWriter out;
    Platform platform{.opener = platform::make_desktop_opener(),
                      .credentials = platform::make_credential_store(),
                      .processes = platform::make_process_control(),
                      .typer = platform::make_ticket_typer()};
    auto app = setup(site_config_from_build(), std::move(platform), out);
    if (!app) {
        std::cerr << "the launcher could not start: " << app.error().chain_text() << "\n";
        return 1;
    }
    (*app)->start_background();
    MainQueue main_queue;
    Outstanding outstanding;
    Dispatcher dispatcher(**app, make_command_table(),
                          [&](std::function<void()> work) { main_queue.post(std::move(work)); });

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        auto request = parse_json(line);
        if (!request || !request->is_object() || !request->contains("cmd") ||
            !(*request)["cmd"].is_string()) {
            out.write({{"id", nullptr}, {"err", "the request is not {\"id\", \"cmd\", \"args\"}"}});
            continue;
        }
        Json id = request->value("id", Json(nullptr));
        Json args = request->value("args", Json::object());
        outstanding.add();
        dispatcher.call((*request)["cmd"].get<std::string>(), std::move(args),
                        [&out, &outstanding, id](Reply reply) {
                            if (reply) {
                                out.write({{"id", id}, {"ok", std::move(*reply)}});
                            } else {
                                out.write({{"id", id}, {"err", reply.error()}});
                            }
                            outstanding.done();
                        });
    }
    outstanding.wait_idle();
    return 0;
}

}  // namespace
}  // namespace morvathen

int main() {
    return morvathen::run_host();
}
