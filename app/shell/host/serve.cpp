#include "app/shell/host/serve.hpp"

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <iostream>
#include <thread>

#include "app/build_platform.hpp"
#include "app/commands/call_envelope.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/shell/assets/content_policy.hpp"
#include "app/shell/assets/embedded_assets.hpp"
#include "app/shell/host/main_queue.hpp"
#include "app/shell/host/serve_event_streams.hpp"
#include "app/shell/start/start.hpp"

namespace morvathen {

namespace {

constexpr const char* k_loopback = "127.0.0.1";
constexpr const char* k_json = "application/json";
// Every open event stream holds one thread; a few browser tabs must not starve the commands.
constexpr std::size_t k_server_threads = 32;

std::atomic<bool> g_stop_requested = false;

void request_stop(int) {
    g_stop_requested = true;
}

std::optional<int> parse_port(const std::string& text) {
    int port = -1;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, port);
    if (error != std::errc{} || rest != end || port < 0 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

void reply_json(httplib::Response& response, const Json& body, int status = 200) {
    response.status = status;
    response.set_content(dump_compact(body), k_json);
}

// Another site open in the same browser may post to loopback, but only as a "simple" request:
// insisting on JSON makes the browser ask first, and we never allow it.
bool refuse_unless_json(const httplib::Request& request, httplib::Response& response) {
    if (request.get_header_value("Content-Type").starts_with(k_json)) {
        return false;
    }
    reply_json(response, refusal_envelope("the request must be application/json"), 415);
    return true;
}

class PageServer {
public:
    PageServer(App& app, EventStreams& streams)
        : m_app(app),
          m_streams(streams),
          m_dispatcher(app, make_command_table(),
                       [this](std::function<void()> work) { m_main.post(std::move(work)); }),
          m_policy(content_security_policy(app.site().base, build_image_hosts())) {
        m_server.new_task_queue = [] { return new httplib::ThreadPool(k_server_threads); };
        m_server.Get("/api/init", [this](const httplib::Request&, httplib::Response& response) {
            reply_json(response, {{"site", m_app.site().base}, {"platform", k_build_platform}});
        });
        m_server.Post("/api/invoke",
                      [this](const httplib::Request& request, httplib::Response& response) {
                          invoke(request, response);
                      });
        m_server.Post("/api/emit",
                      [this](const httplib::Request& request, httplib::Response& response) {
                          emit(request, response);
                      });
        m_server.Get("/api/events", [this](const httplib::Request&, httplib::Response& response) {
            events(response);
        });
        m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            file(request, response);
        });
    }

    httplib::Server& server() { return m_server; }

private:
    void invoke(const httplib::Request& request, httplib::Response& response) {
        if (refuse_unless_json(request, response)) {
            return;
        }
        auto call = read_call(parse_json(request.body).value_or(Json(nullptr)));
        if (!call) {
            reply_json(response, refusal_envelope("the call is not {cmd, args}"), 400);
            return;
        }
        std::promise<Reply> answer;
        auto answered = answer.get_future();
        m_dispatcher.call(call->cmd, std::move(call->args),
                          [&answer](Reply reply) { answer.set_value(std::move(reply)); });
        reply_json(response, answer_envelope(answered.get()));
    }

    void emit(const httplib::Request& request, httplib::Response& response) {
        if (refuse_unless_json(request, response)) {
            return;
        }
        auto event = parse_json(request.body);
        if (!event || !event->is_object() || !event->contains("name") ||
            !(*event)["name"].is_string()) {
            reply_json(response, refusal_envelope("the event is not {name, payload}"), 400);
            return;
        }
        m_streams.emit((*event)["name"].get<std::string>(), event->value("payload", Json(nullptr)));
        reply_json(response, {{"ok", nullptr}});
    }

    void events(httplib::Response& response) {
        auto stream = m_streams.open();
        response.set_header("Cache-Control", "no-cache");
        response.set_chunked_content_provider(
            "text/event-stream",
            [stream](std::size_t, httplib::DataSink& sink) {
                const auto text = stream->next();
                return text && sink.write(text->data(), text->size());
            },
            [this, stream](bool) { m_streams.close(stream); });
    }

    void file(const httplib::Request& request, httplib::Response& response) {
        auto asset = load_asset(request.path);
        if (!asset) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        response.set_header("Content-Security-Policy", m_policy);
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_content(std::move(asset->body), std::string(asset->mime));
    }

    App& m_app;
    EventStreams& m_streams;
    MainQueue m_main;
    Dispatcher m_dispatcher;
    std::string m_policy;
    httplib::Server m_server;
};

// `--serve PORT` or MORVATHEN_SERVE_PORT.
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

int serve_page(const std::string& port_text) {
    const auto port = parse_port(port_text);
    if (!port) {
        std::cerr << "the port to serve on is not a number from 0 to 65535: " << port_text << "\n";
        return 2;
    }
    EventStreams streams;
    // The page served without a site plays the demo in a demo build, as the window does.
    auto started = shell::start_launcher(streams);
    if (!started) {
        std::cerr << "the launcher could not start: " << started.error().chain_text() << "\n";
        return 1;
    }
    PageServer page(*started->app, streams);
    auto& server = page.server();
    const int bound = *port == 0 ? server.bind_to_any_port(k_loopback)
                                 : (server.bind_to_port(k_loopback, *port) ? *port : -1);
    if (bound <= 0) {
        std::cerr << "cannot listen on " << k_loopback << ":" << port_text << "\n";
        return 1;
    }
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> listener_ended = false;
    std::thread listener([&] {
        server.listen_after_bind();
        listener_ended = true;
    });
    // The server's stop() does nothing until its listener runs: a stop asked for sooner (a
    // SIGTERM right after the address is printed) would leave it listening for ever.
    while (!server.is_running() && !listener_ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::cout << dump_compact(Json{{"serving", "http://" + std::string(k_loopback) + ":" +
                                                   std::to_string(bound) + "/"}})
              << std::endl;

    while (!g_stop_requested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    streams.close_all();
    server.stop();
    listener.join();
    return 0;
}

}  // namespace

std::optional<int> serve_if_asked(int argc, char** argv) {
    if (const auto port = serve_port(argc, argv)) {
        return serve_page(*port);
    }
    return std::nullopt;
}

}  // namespace morvathen
