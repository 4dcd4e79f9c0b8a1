#include "tests/support/xvfb.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace morvathen {

std::unique_ptr<Xvfb> Xvfb::start() {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        return nullptr;
    }
    // Xvfb writes the display number it chose to descriptor 3 once it accepts clients.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", "3",         "-screen",
                                          "0",    "640x480x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t id = 0;
    const int error = ::posix_spawnp(&id, "Xvfb", &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (error != 0) {
        ::close(ready[0]);
        return nullptr;
    }
    std::string number;
    char c = 0;
    while (::read(ready[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    ::close(ready[0]);
    if (number.empty()) {
        ::kill(id, SIGKILL);
        ::waitpid(id, nullptr, 0);
        return nullptr;
    }
    return std::unique_ptr<Xvfb>(new Xvfb(id, ":" + number));
}

Xvfb::~Xvfb() {
    ::kill(m_id, SIGTERM);
    ::waitpid(m_id, nullptr, 0);
}

}  // namespace morvathen
