#include "tests/support/spawned_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace morvathen::test {

SpawnedProcess::SpawnedProcess(const Options& options) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> environment;
    for (const auto& [name, value] : options.environment) {
        environment.push_back(name + "=" + value);
    }
    std::vector<char*> argv;
    for (const auto& argument : options.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    m_pid = ::fork();
    if (m_pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (m_pid == 0) {
        ::dup2(pipe_fds[1], 1);
        const int error_fd =
            options.stderr_file.empty()
                ? ::open("/dev/null", O_WRONLY)
                : ::open(options.stderr_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(error_fd, 2);
        if (options.extra_fd == 3) {
            ::fcntl(3, F_SETFD, 0);
        } else if (options.extra_fd >= 0) {
            ::dup2(options.extra_fd, 3);
        }
        ::setpgid(0, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    m_stdout = pipe_fds[0];
}

SpawnedProcess::~SpawnedProcess() {
    terminate();
    if (m_stdout >= 0) {
        ::close(m_stdout);
    }
}

std::optional<std::string> SpawnedProcess::read_line(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (const auto end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd wait_for{.fd = m_stdout, .events = POLLIN, .revents = 0};
        if (::poll(&wait_for, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[4096];
        const auto got = ::read(m_stdout, chunk, sizeof chunk);
        if (got <= 0) {
            return std::nullopt;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

std::optional<int> SpawnedProcess::wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_status) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_status;
}

void SpawnedProcess::terminate() {
    if (m_pid <= 0 || m_status) {
        return;
    }
    // The process group: the launcher's web processes go with it.
    ::kill(-m_pid, SIGTERM);
    if (!wait(std::chrono::seconds(5))) {
        ::kill(-m_pid, SIGKILL);
        wait(std::chrono::seconds(5));
    }
}

std::map<std::string, std::string> base_environment() {
    std::map<std::string, std::string> environment;
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LANG"}) {
        if (const char* value = std::getenv(name)) {
            environment[name] = value;
        }
    }
    return environment;
}

}  // namespace morvathen::test
