// The launcher without a window: one JSON request per line on standard input, one JSON line per
// answer or event on standard output. Integration tests drive the back end through it.
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "app/commands/call_envelope.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/jobs/hand_offs.hpp"
#include "app/setup.hpp"
#include "app/shell/host/main_queue.hpp"
#include "app/updater/archive_updater.hpp"
#ifdef MORVATHEN_TEST_BUILD
#include "app/shell/host/serve.hpp"
#endif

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
    auto app = setup(site_config_from_build(), make_launcher_platform(), out);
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

#ifdef MORVATHEN_TEST_BUILD
// `--serve PORT` or MORVATHEN_SERVE_PORT: serve the page over HTTP instead (0 picks a port).
std::optional<std::string> serve_port(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--serve") {
            return argv[i + 1];
        }
    }
    if (const char* port = std::getenv("MORVATHEN_SERVE_PORT"); port && *port) {
        return port;
    }
    return std::nullopt;
}
#endif

}  // namespace
}  // namespace morvathen

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef MORVATHEN_TEST_BUILD
    if (const auto port = morvathen::serve_port(argc, argv)) {
        return morvathen::serve_page(*port);
    }
#endif
    return morvathen::run_host();
}
