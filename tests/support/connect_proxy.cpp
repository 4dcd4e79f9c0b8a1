#include "tests/support/connect_proxy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace morvathen::test {

namespace {

int listen_on_loopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the proxy cannot listen");
    }
    port = ntohs(address.sin_port);
    return fd;
}

int connect_to(const std::string& host, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd < 0 || ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Copies both ways until either side closes.
void relay(int a, int b) {
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    char buffer[16384];
    while (::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            const auto count = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (count <= 0 || !send_all(fds[1 - i].fd, {buffer, static_cast<std::size_t>(count)})) {
                return;
            }
        }
    }
}

}  // namespace

struct ConnectProxy::Impl {
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::string> targets;
    std::vector<std::thread> tunnels;

    void tunnel(int client) {
        std::string head;
        char c = 0;
        while (!head.ends_with("\r\n\r\n") && head.size() < 8192 && ::recv(client, &c, 1, 0) == 1) {
            head.push_back(c);
        }
        // "CONNECT host:port HTTP/1.1"
        const auto first_space = head.find(' ');
        const auto second_space = head.find(' ', first_space + 1);
        const std::string target =
            first_space == std::string::npos || second_space == std::string::npos
                ? std::string()
                : head.substr(first_space + 1, second_space - first_space - 1);
        const auto colon = target.rfind(':');
        int upstream = -1;
        if (head.starts_with("CONNECT ") && colon != std::string::npos) {
            {
                std::lock_guard lock(mutex);
                targets.push_back(target);
            }
            upstream = connect_to(target.substr(0, colon), std::atoi(target.c_str() + colon + 1));
        }
        if (upstream < 0) {
            (void)send_all(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        } else if (send_all(client, "HTTP/1.1 200 Connection established\r\n\r\n")) {
            relay(client, upstream);
        }
        if (upstream >= 0) {
            ::close(upstream);
        }
        ::close(client);
    }
};

ConnectProxy::ConnectProxy() : m_impl(std::make_unique<Impl>()) {
    m_impl->listener = listen_on_loopback(m_impl->port);
    m_impl->acceptor = std::thread([impl = m_impl.get()] {
        while (!impl->stopping) {
            const int client = ::accept4(impl->listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            std::lock_guard lock(impl->mutex);
            impl->tunnels.emplace_back([impl, client] { impl->tunnel(client); });
        }
    });
}

ConnectProxy::~ConnectProxy() {
    m_impl->stopping = true;
    ::shutdown(m_impl->listener, SHUT_RDWR);
    m_impl->acceptor.join();
    ::close(m_impl->listener);
    // A tunnel ends when its client goes, which every test's client has by now.
    for (auto& tunnel : m_impl->tunnels) {
        tunnel.join();
    }
}

int ConnectProxy::port() const {
    return m_impl->port;
}

std::string ConnectProxy::address() const {
    return "http://127.0.0.1:" + std::to_string(m_impl->port);
}

std::vector<std::string> ConnectProxy::targets() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->targets;
}

}  // namespace morvathen::test
