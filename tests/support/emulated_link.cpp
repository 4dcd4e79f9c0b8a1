#include "tests/support/emulated_link.hpp"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "tests/support/spawned_process.hpp"

namespace morvathen::test {

namespace {

std::string& failure_text() {
    static std::string text;
    return text;
}

std::string decimal(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

struct EmulatedLink::Process {
    std::unique_ptr<SpawnedProcess> forwarder;
    int pid = 0;
    int client_fd = -1;
    int server_fd = -1;
    std::string client_address;
    std::string server_address;
};

std::unique_ptr<EmulatedLink> EmulatedLink::start(const LinkShape& shape) {
    if (::geteuid() != 0 || ::access("/dev/net/tun", R_OK | W_OK) != 0) {
        failure_text() = "an emulated link needs root and /dev/net/tun";
        return nullptr;
    }
    auto process = std::make_unique<Process>();
    const std::string script =
        std::string(MORVATHEN_SOURCE_DIR) + "/tests/support/link/emulated_link.py";
    const auto log = std::filesystem::temp_directory_path() /
                     ("morvathen-link-" + std::to_string(::getpid()) + ".log");
    process->forwarder = std::make_unique<SpawnedProcess>(SpawnedProcess::Options{
        .arguments = {"/usr/bin/env", "python3", script, "--delay-ms",
                      std::to_string(shape.one_way_delay.count()), "--loss", decimal(shape.loss),
                      "--rate-mbit", decimal(shape.rate_mbit), "--queue-bytes",
                      std::to_string(shape.queue_bytes)},
        .environment = base_environment(),
        .stderr_file = log,
        .pipe_stdin = true});
    const auto line = process->forwarder->read_line(std::chrono::seconds(30));
    std::istringstream words(line.value_or(""));
    std::string ready;
    words >> ready >> process->pid >> process->client_fd >> process->server_fd >>
        process->client_address >> process->server_address;
    if (ready != "ready" || !words) {
        std::ostringstream why;
        why << "the link's forwarder did not start (" << line.value_or("no answer") << "); see "
            << log.string();
        failure_text() = why.str();
        return nullptr;
    }
    return std::unique_ptr<EmulatedLink>(new EmulatedLink(std::move(process)));
}

EmulatedLink::EmulatedLink(std::unique_ptr<Process> process) : m_process(std::move(process)) {}

// Closing its input ends the forwarder, and its descriptors are all that hold the namespaces.
EmulatedLink::~EmulatedLink() {
    m_process->forwarder->close_stdin();
    if (!m_process->forwarder->wait(std::chrono::seconds(10))) {
        m_process->forwarder->terminate();
    }
}

const std::string& EmulatedLink::last_failure() {
    return failure_text();
}

const std::string& EmulatedLink::address(Side side) const {
    return side == Side::client ? m_process->client_address : m_process->server_address;
}

std::string EmulatedLink::namespace_path(Side side) const {
    const int fd = side == Side::client ? m_process->client_fd : m_process->server_fd;
    return "/proc/" + std::to_string(m_process->pid) + "/fd/" + std::to_string(fd);
}

EmulatedLink::Inside::Inside(const EmulatedLink& link, Side side)
    : m_home(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
    const int target = ::open(link.namespace_path(side).c_str(), O_RDONLY | O_CLOEXEC);
    const bool entered = m_home >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
    if (target >= 0) {
        ::close(target);
    }
    if (!entered) {
        throw std::runtime_error("cannot enter the link's namespace " + link.namespace_path(side));
    }
}

EmulatedLink::Inside::~Inside() {
    ::setns(m_home, CLONE_NEWNET);
    ::close(m_home);
}

}  // namespace morvathen::test
