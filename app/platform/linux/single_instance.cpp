#include "app/platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "app/platform/instance_request.hpp"

namespace morvathen::platform {

namespace {

constexpr std::string_view k_served = "raised\n";
// How long a second copy waits for the first to take its request: the first may still be
// starting up and only serves requests once its window exists.
constexpr auto k_answer_wait = std::chrono::seconds(15);
constexpr auto k_connect_wait = std::chrono::seconds(5);
// The asking copy sends its request as soon as it is connected.
constexpr auto k_request_wait = std::chrono::seconds(1);

std::error_code last_error() {
    return {errno, std::system_category()};
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::filesystem::path runtime_folder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        return runtime;
    }
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) {
        return cache;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".cache";
}

Result<sockaddr_un> socket_address(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) {
        return fail_message("the socket path " + text + " is too long");
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

const sockaddr* as_sockaddr(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// The request line a peer sends right after connecting.
std::string read_request(int peer) {
    return read_request_line(
        [peer](std::span<char> buffer, std::chrono::milliseconds left) -> std::size_t {
            pollfd wait{.fd = peer, .events = POLLIN, .revents = 0};
            if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                return 0;
            }
            const auto count = ::recv(peer, buffer.data(), buffer.size(), MSG_DONTWAIT);
            return count > 0 ? static_cast<std::size_t>(count) : 0;
        },
        k_request_wait);
}

class SocketInstanceLock final : public InstanceLock {
public:
    SocketInstanceLock(Descriptor lock, Descriptor listener, std::filesystem::path lock_path,
                       std::filesystem::path socket_path)
        : m_lock(std::move(lock)),
          m_listener(std::move(listener)),
          m_lock_path(std::move(lock_path)),
          m_socket_path(std::move(socket_path)) {}

    // Nothing left behind: both go while the lock is still held, and a copy that opened the
    // lock file meanwhile sees that it was unlinked and opens the next one.
    ~SocketInstanceLock() override {
        ::unlink(m_socket_path.c_str());
        ::unlink(m_lock_path.c_str());
    }

    int request_fd() const override { return m_listener.get(); }

    void serve_request(const std::function<void(std::string_view)>& serve) override {
        const Descriptor peer(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (peer.get() < 0) {
            return;
        }
        ucred credentials{};
        socklen_t length = sizeof credentials;
        if (::getsockopt(peer.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
            credentials.uid != ::getuid()) {
            return;
        }
        serve(read_request(peer.get()));
        // The peer waits for this line; a full buffer or a gone peer is no concern of ours.
        (void)::send(peer.get(), k_served.data(), k_served.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

private:
    Descriptor m_lock;
    Descriptor m_listener;
    std::filesystem::path m_lock_path;
    std::filesystem::path m_socket_path;
};

// Whether the descriptor is still the file at `path`: the copy that held the lock removes the
// file as it ends, so a lock taken on the old file is no lock.
bool still_at(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

Result<Descriptor> listen_on(const std::filesystem::path& path) {
    TRY(const auto address, socket_address(path));
    Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0) {
        return fail_system(last_error(), "cannot make the instance socket");
    }
    // We hold the lock, so a socket left at this path belongs to a copy that has ended.
    ::unlink(path.c_str());
    const mode_t previous = ::umask(077);
    const int bound = ::bind(listener.get(), as_sockaddr(address), sizeof address);
    ::umask(previous);
    if (bound != 0 || ::listen(listener.get(), 8) != 0) {
        return fail_system(last_error(), "cannot listen on " + path.string());
    }
    return listener;
}

// Sends the running copy the request, asking it to raise its window, and waits until it says
// it did (or gives up).
void ask_to_raise(const std::filesystem::path& path, std::string_view request) {
    const auto address = socket_address(path);
    if (!address) {
        return;
    }
    const auto give_up = std::chrono::steady_clock::now() + k_connect_wait;
    Descriptor peer;
    while (true) {
        Descriptor attempt(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (attempt.get() >= 0 &&
            ::connect(attempt.get(), as_sockaddr(*address), sizeof *address) == 0) {
            peer = std::move(attempt);
            break;
        }
        // The other copy holds the lock but may not have opened its socket yet.
        if (std::chrono::steady_clock::now() > give_up) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string line = std::string(request.substr(0, k_largest_instance_request)) + "\n";
    (void)::send(peer.get(), line.data(), line.size(), MSG_NOSIGNAL);
    pollfd wait{.fd = peer.get(), .events = POLLIN, .revents = 0};
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(k_answer_wait);
    if (::poll(&wait, 1, static_cast<int>(timeout.count())) > 0) {
        char answer[16];
        (void)::recv(peer.get(), answer, sizeof answer, 0);
    }
}

}  // namespace

Result<std::unique_ptr<InstanceLock>> claim_single_instance(const std::string& app_id,
                                                            std::string_view request) {
    const auto folder = runtime_folder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto lock_path = folder / (app_id + ".lock");
    const auto socket_path = folder / (app_id + ".sock");

    while (true) {
        Descriptor lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (lock.get() < 0) {
            return fail_system(last_error(), "cannot open " + lock_path.string());
        }
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EWOULDBLOCK) {
                ask_to_raise(socket_path, request);
                return nullptr;
            }
            return fail_system(last_error(), "cannot lock " + lock_path.string());
        }
        if (!still_at(lock.get(), lock_path)) {
            continue;
        }
        TRY(auto listener, listen_on(socket_path));
        return std::make_unique<SocketInstanceLock>(std::move(lock), std::move(listener), lock_path,
                                                    socket_path);
    }
}

}  // namespace morvathen::platform
