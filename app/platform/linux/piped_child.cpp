#include "app/platform/piped_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <utility>

extern char** environ;

namespace morvathen::platform {

PipeToChild::PipeToChild(PipeToChild&& other) noexcept : m_end(std::exchange(other.m_end, -1)) {}

PipeToChild& PipeToChild::operator=(PipeToChild&& other) noexcept {
    if (this != &other) {
        close();
        m_end = std::exchange(other.m_end, -1);
    }
    return *this;
}

PipeToChild::~PipeToChild() {
    close();
}

void PipeToChild::close() {
    if (m_end >= 0) {
        ::close(std::exchange(m_end, -1));
    }
}

namespace {

// Both ends of a pipe, closed on the way out unless taken.
struct Pipe {
    int read = -1;
    int write = -1;

    Pipe() = default;
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        for (int end : {read, write}) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }

    bool open() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return false;
        }
        read = ends[0];
        write = ends[1];
        return true;
    }
};

// The first line `output` brings within `limit`.
Result<std::string> first_line(int output, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{.fd = output, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return fail_message("no answer in time");
        }
        std::array<char, 512> buffer;
        const ssize_t got = ::read(output, buffer.data(), buffer.size());
        if (got <= 0) {
            return fail_message("it ended before answering");
        }
        line.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

}  // namespace

Result<PipedChild> start_piped_child(const std::filesystem::path& program,
                                     const std::vector<std::string>& arguments,
                                     std::chrono::milliseconds limit) {
    Pipe input;
    Pipe output;
    if (!input.open() || !output.open()) {
        return fail_message("cannot make pipes for " + program.string());
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    pid_t process = 0;
    const int spawned =
        ::posix_spawn(&process, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return fail_message("cannot start " + program.string());
    }
    // Only the child keeps these ends: its output then ends when it does.
    ::close(std::exchange(input.read, -1));
    ::close(std::exchange(output.write, -1));
    PipedChild child{.process = static_cast<std::uint64_t>(process),
                     .input = PipeToChild(std::exchange(input.write, -1)),
                     .first_line = first_line(output.read, limit)};
    return child;
}

}  // namespace morvathen::platform
