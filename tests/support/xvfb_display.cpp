#include "tests/support/xvfb_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace morvathen::test {

XvfbDisplay::XvfbDisplay() {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return;
    }
    // -displayfd: the server takes a free display and writes its number to descriptor 3.
    m_server = std::make_unique<SpawnedProcess>(SpawnedProcess::Options{
        .arguments = {"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24",
                      "-nolisten", "tcp"},
        .environment = base_environment(),
        .stderr_file = {},
        .extra_fd = pipe_fds[1],
    });
    ::close(pipe_fds[1]);
    std::string number;
    pollfd wait_for{.fd = pipe_fds[0], .events = POLLIN, .revents = 0};
    while (::poll(&wait_for, 1, 20000) > 0) {
        char c = 0;
        if (::read(pipe_fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(pipe_fds[0]);
    if (!number.empty()) {
        m_name = ":" + number;
    }
}

}  // namespace morvathen::test
