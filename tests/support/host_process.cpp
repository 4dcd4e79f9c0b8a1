#include "tests/support/host_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace morvathen::test {

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("host process: ") + what);
    }
}

bool is_own_variable(std::string_view entry) {
    for (std::string_view prefix : {"HOME=", "XDG_", "MORVATHEN_"}) {
        if (entry.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// Where each thread of a host that stopped answering waits: the one clue to a hang that the
// log cannot give. Empty when no debugger is installed.
std::string thread_stacks(int pid) {
    const std::string command = "timeout 120 gdb -nx -batch -p " + std::to_string(pid) +
                                " -ex 'thread apply all bt 20' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return {};
    }
    std::string text = "threads of the running host:\n";
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        text.append(buffer, read);
    }
    pclose(pipe);
    return text;
}

}  // namespace

HostProcess::HostProcess(const Environment& environment, const std::vector<std::string>& wrapper) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morvathen-home-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary home");
    m_home = pattern;

    Environment variables{
        {"HOME", m_home.string()},
        {"XDG_CONFIG_HOME", (m_home / ".config").string()},
        {"XDG_STATE_HOME", (m_home / ".local/state").string()},
        {"XDG_DATA_HOME", (m_home / ".local/share").string()},
        {"XDG_CACHE_HOME", (m_home / ".cache").string()},
        {"XDG_RUNTIME_DIR", (m_home / "runtime").string()},
        // Beside other tests the machine, not the loopback site, is the slow party: a refresh
        // may give up on documents that take over 12 s to come from the next process.
        {"MORVATHEN_TIME_LIMIT_SCALE", "5"},
    };
    for (const auto& [name, value] : environment) {
        variables.insert_or_assign(name, value);
    }
    m_state_home = variables.at("XDG_STATE_HOME");
    std::filesystem::create_directories(m_home / "runtime");
    std::filesystem::permissions(m_home / "runtime", std::filesystem::perms::owner_all);

    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        if (!is_own_variable(*entry)) {
            entries.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : variables) {
        entries.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int input[2];
    int output[2];
    require(pipe2(input, O_CLOEXEC) == 0 && pipe2(output, O_CLOEXEC) == 0, "cannot make pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::vector<std::string> words = wrapper;
    words.emplace_back(MORVATHEN_HOST_BINARY);
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    m_output = output[0];
    require(spawned == 0, "cannot start morvathen-host");
    m_reader = std::thread([this] { read_output(); });
}

HostProcess::~HostProcess() {
    if (!finish(std::chrono::seconds(10))) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    if (m_reader.joinable()) {
        m_reader.join();
    }
    close(m_output);
    std::error_code ignored;
    std::filesystem::remove_all(m_home, ignored);
}

int HostProcess::send(std::string_view command, const Json& args) {
    const int id = m_next_id++;
    const std::string line =
        dump_compact(Json{{"id", id}, {"cmd", command}, {"args", args}}) + "\n";
    std::size_t written = 0;
    while (written < line.size()) {
        const auto result = write(m_input, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        require(result > 0, "cannot write to morvathen-host");
        written += static_cast<std::size_t>(result);
    }
    return id;
}

std::optional<Json> HostProcess::wait_answer(int id, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_arrived.wait_for(lock, timeout, [&] { return m_answers.contains(id) || m_output_closed; });
    const auto found = m_answers.find(id);
    if (found == m_answers.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<Json> HostProcess::call(std::string_view command, const Json& args,
                                      std::chrono::milliseconds timeout) {
    return wait_answer(send(command, args), timeout);
}

std::vector<Json> HostProcess::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::optional<Json> HostProcess::wait_event(std::string_view name,
                                            std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    std::optional<Json> found;
    m_arrived.wait_for(lock, timeout, [&] {
        for (const auto& event : m_events) {
            if (event.value("event", "") == name) {
                found = event;
                return true;
            }
        }
        return m_output_closed;
    });
    return found;
}

std::string HostProcess::transcript() const {
    constexpr std::size_t k_last_events = 10;
    std::string text;
    {
        std::lock_guard lock(m_mutex);
        text += "answers:\n";
        for (const auto& [id, answer] : m_answers) {
            text += "  " + dump_compact(answer) + "\n";
        }
        text += "last events:\n";
        const std::size_t first =
            m_events.size() > k_last_events ? m_events.size() - k_last_events : 0;
        for (std::size_t i = first; i < m_events.size(); ++i) {
            text += "  " + dump_compact(m_events[i]) + "\n";
        }
        if (m_output_closed) {
            text += "(the host's output has closed)\n";
        }
    }
    if (!m_exit_status && m_pid > 0) {
        text += thread_stacks(m_pid);
    }
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(m_state_home, error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->path().filename() == "launcher.log") {
            std::ifstream file(entry->path(), std::ios::binary);
            text += entry->path().string() + ":\n" +
                    std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return text;
}

void HostProcess::kill_now() {
    kill(m_pid, SIGKILL);
    finish();
}

std::optional<int> HostProcess::finish(std::chrono::milliseconds timeout) {
    if (m_exit_status) {
        return m_exit_status;
    }
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_exit_status;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void HostProcess::read_output() {
    std::string pending;
    char buffer[65536];
    while (true) {
        const auto count = read(m_output, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            auto line = parse_json(std::string_view(pending).substr(0, end));
            pending.erase(0, end + 1);
            if (!line || !line->is_object()) {
                continue;
            }
            std::lock_guard lock(m_mutex);
            if (line->contains("event")) {
                m_events.push_back(std::move(*line));
            } else if (const auto id = line->find("id");
                       id != line->end() && id->is_number_integer()) {
                const int number = id->get<int>();
                m_answers.insert_or_assign(number, std::move(*line));
            }
            m_arrived.notify_all();
        }
    }
    std::lock_guard lock(m_mutex);
    m_output_closed = true;
    m_arrived.notify_all();
}

}  // namespace morvathen::test
