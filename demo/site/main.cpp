// The Morvathen demo site: everything the launcher reads and posts, on a free loopback port
// over HTTPS. Its first line on standard output is {"base": ..., "caFile": ...}; it ends when
// its standard input closes (the launcher that started it has ended) or on SIGTERM.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <thread>

#include "core/basics/json.hpp"
#include "demo/site/accounts.hpp"
#include "demo/site/certificate.hpp"
#include "demo/site/inbox.hpp"
#include "demo/site/screenshots.hpp"
#include "demo/site/site_files.hpp"
#include "demo/site/site_page.hpp"

namespace {

using namespace morvathen;
using namespace morvathen::demo;

int usage() {
    std::cerr << "usage: morvathen-demo-site --data FOLDER [--port PORT] [--site PUBLISHED]"
              << std::endl;
    return 2;
}

Json body_of(const httplib::Request& request) {
    auto json = parse_json(request.body);
    return json ? std::move(*json) : Json();
}

void answer_json(httplib::Response& response, const Json& answer, int status = 200) {
    response.status = status;
    response.set_content(dump_compact(answer), "application/json");
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path data;
    // The site the build published, beside this program in the build and in the package.
    std::error_code self_error;
    std::filesystem::path published =
        std::filesystem::read_symlink("/proc/self/exe", self_error).parent_path() / "demo-site";
    int port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else if (std::strcmp(argv[i], "--site") == 0) {
            published = argv[i + 1];
        } else if (std::strcmp(argv[i], "--port") == 0) {
            port = std::atoi(argv[i + 1]);
        } else {
            return usage();
        }
    }
    if (data.empty()) {
        return usage();
    }
    ::signal(SIGPIPE, SIG_IGN);

    auto certificate = load_or_make_certificate(data);
    if (!certificate) {
        std::cerr << "demo site: " << certificate.error().chain_text() << std::endl;
        return 1;
    }
    httplib::SSLServer server(certificate->cert.get(), certificate->key.get());
    if (!server.is_valid()) {
        std::cerr << "demo site: cannot start TLS" << std::endl;
        return 1;
    }
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "demo site: cannot listen on 127.0.0.1" << std::endl;
        return 1;
    }
    const std::string base = "https://127.0.0.1:" + std::to_string(bound);
    auto made = make_site_files(base, published);
    if (!made) {
        std::cerr << "demo site: " << made.error().chain_text() << std::endl;
        return 1;
    }
    auto files = std::move(*made);
    files.merge(screenshot_files());
    Accounts accounts(base, data / "sign-ins.json");
    Inbox inbox(data / "received");

    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/") {
            response.set_content(site_page(inbox.items(), accounts.events()),
                                 "text/html; charset=utf-8");
            return;
        }
        const auto found = files.find(request.path);
        if (found == files.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        response.set_header("Cache-Control", "no-store");
        response.set_content(found->second.body, found->second.content_type);
    });
    const auto account_endpoint = [&](const char* path, Json (Accounts::*handler)(const Json&)) {
        server.Post(path, [&accounts, handler](const httplib::Request& request,
                                               httplib::Response& response) {
            answer_json(response, (accounts.*handler)(body_of(request)));
        });
    };
    account_endpoint("/api/launcher/login", &Accounts::login);
    account_endpoint("/api/launcher/logout", &Accounts::logout);
    account_endpoint("/api/launcher/me", &Accounts::me);
    account_endpoint("/api/launcher/ticket", &Accounts::ticket);
    account_endpoint("/demo/ticket", &Accounts::confirm_ticket);
    for (const char* kind : {"reports", "crashes"}) {
        server.Post(std::string("/api/launcher/") + kind,
                    [&inbox, kind](const httplib::Request& request, httplib::Response& response) {
                        if (!parse_json(request.body)) {
                            answer_json(response, {{"error", "badRequest"}}, 400);
                            return;
                        }
                        answer_json(response, {{"id", inbox.keep(kind, request.body)}}, 201);
                    });
    }

    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    std::thread listener([&] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::cout << dump_compact(Json{{"base", base}, {"caFile", certificate->pem.string()}})
              << std::endl;

    // Ends with the launcher: its end closes our standard input. SIGTERM and SIGINT end it too.
    std::thread stdin_watch([&] {
        char byte;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
        ::kill(::getpid(), SIGTERM);
    });
    stdin_watch.detach();
    int received = 0;
    sigwait(&stop_signals, &received);
    server.stop();
    listener.join();
    return 0;
}
