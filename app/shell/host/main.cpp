// The launcher without a window: one JSON request per line on standard input, one JSON line per
// answer or event on standard output. Integration tests drive the back end through it.
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>

#include "app/commands/call_envelope.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/jobs/hand_offs.hpp"
#include "app/shell/host/main_queue.hpp"
#include "app/shell/host/serve.hpp"
#include "app/shell/start/start.hpp"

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
    auto started = shell::start_for_site(out);
    if (!started) {
        std::cerr << "the launcher could not start: " << started.error().chain_text() << "\n";
        return 1;
    }
    MainQueue main_queue;
    Outstanding outstanding;
    Dispatcher dispatcher(*started->app, make_command_table(),
                          [&](std::function<void()> work) { main_queue.post(std::move(work)); });

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        auto request = parse_json(line).value_or(Json(nullptr));
        Json id = request.is_object() ? request.value("id", Json(nullptr)) : Json(nullptr);
        auto call = read_call(std::move(request));
        if (!call) {
            out.write({{"id", nullptr}, {"err", "the request is not {\"id\", \"cmd\", \"args\"}"}});
            continue;
        }
        outstanding.add();
        dispatcher.call(call->cmd, std::move(call->args),
                        [&out, &outstanding, id](const Reply& reply) {
                            Json answer{{"id", id}};
                            answer.update(answer_envelope(reply));
                            out.write(answer);
                            outstanding.done();
                        });
    }
    outstanding.wait_idle();
    if (!hand_offs().wait_idle(HandOffs::k_exit_limit)) {
        std::cerr << "the ticket hand-off did not end in time\n";
    }
    return 0;
}

}  // namespace
}  // namespace morvathen

int main(int argc, char** argv) {
    if (const auto served = morvathen::serve_if_asked(argc, argv)) {
        return *served;
    }
    return morvathen::run_host();
}
