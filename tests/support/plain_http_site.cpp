#include "tests/support/plain_http_site.hpp"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace morvathen::test {

struct PlainHttpSite::Impl {
    httplib::Server server;
    std::thread thread;
    std::string base;
    std::atomic<int> requests{0};
};

PlainHttpSite::PlainHttpSite() : m_impl(std::make_unique<Impl>()) {
    const auto answer = [this](const httplib::Request&, httplib::Response& response) {
        ++m_impl->requests;
        response.set_content(R"({"id": 1, "token": "t"})", "application/json");
    };
    m_impl->server.Get(".*", answer);
    m_impl->server.Post(".*", answer);
    const int port = m_impl->server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        throw std::runtime_error("plain test site: cannot listen on 127.0.0.1");
    }
    m_impl->base = "http://127.0.0.1:" + std::to_string(port);
    m_impl->thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    for (int i = 0; i < 500 && !m_impl->server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

PlainHttpSite::~PlainHttpSite() {
    m_impl->server.stop();
    m_impl->thread.join();
}

const std::string& PlainHttpSite::base() const {
    return m_impl->base;
}

int PlainHttpSite::requests() const {
    return m_impl->requests.load();
}

}  // namespace morvathen::test
