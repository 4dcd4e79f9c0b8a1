#include "app/platform/process_control.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <thread>

#include "app/platform/linux/proc_paths.hpp"
#include "core/basics/file_bytes.hpp"

extern char** environ;

namespace morvathen::platform {

namespace {

using std::filesystem::path;

// A file of /proc; nothing when the process went away meanwhile (reading then fails with ESRCH).
std::optional<std::string> read_text(const path& file) {
    auto text = read_whole_file(file);
    if (!text) {
        return std::nullopt;
    }
    return std::move(*text);
}

std::optional<path> read_link(const path& link) {
    std::error_code error;
    auto target = std::filesystem::read_symlink(link, error);
    if (error) {
        return std::nullopt;
    }
    return target;
}

// The program a process runs; for a Windows program under Wine, the `.exe` rather than the
// loader.
std::optional<path> executable_of(const path& folder, std::string_view name) {
    auto executable = read_link(folder / "exe");
    if (executable) {
        std::string text = executable->string();
        if (text.ends_with(" (deleted)")) {
            executable = path(text.substr(0, text.size() - 10));
        }
        if (!proc::is_wine_loader(*executable)) {
            return executable;
        }
    }
    if (auto maps = read_text(folder / "maps")) {
        if (auto program = proc::mapped_program(*maps, name)) {
            return program;
        }
    }
    const auto arguments = read_text(folder / "cmdline");
    if (!arguments || arguments->empty()) {
        return std::nullopt;
    }
    const std::string first = arguments->substr(0, arguments->find('\0'));
    std::optional<path> prefix;
    if (auto environment = read_text(folder / "environ")) {
        if (auto value = proc::environ_value(*environment, "WINEPREFIX");
            value && !value->empty()) {
            prefix = path(*value);
        } else if (auto home = proc::environ_value(*environment, "HOME"); home && !home->empty()) {
            prefix = path(*home) / ".wine";
        }
    }
    return proc::program_from_argument(first, prefix, read_link(folder / "cwd"));
}

std::vector<ProcessInfo> list_processes() {
    std::vector<ProcessInfo> processes;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        std::uint64_t id = 0;
        const auto [rest, parse_error] =
            std::from_chars(entry.data(), entry.data() + entry.size(), id);
        if (parse_error != std::errc{} || rest != entry.data() + entry.size()) {
            continue;
        }
        auto name = read_text(it->path() / "comm");
        if (!name) {
            continue;  // ended meanwhile
        }
        if (!name->empty() && name->back() == '\n') {
            name->pop_back();
        }
        auto executable = executable_of(it->path(), *name);
        processes.push_back(
            {.id = id, .name = std::move(*name), .executable = std::move(executable)});
    }
    return processes;
}

// The launcher's environment with the additions in place of variables of the same name.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& additions) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const auto name = text.substr(0, text.find('='));
        const bool replaced =
            std::any_of(additions.begin(), additions.end(),
                        [&](const auto& addition) { return addition.first == name; });
        if (!replaced) {
            entries.emplace_back(text);
        }
    }
    for (const auto& [name, value] : additions) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawnattr_init(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&m_actions);
        ::posix_spawnattr_destroy(&m_attributes);
    }
    posix_spawn_file_actions_t* actions() { return &m_actions; }
    posix_spawnattr_t* attributes() { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

class ChildProcess final : public Process {
public:
    explicit ChildProcess(pid_t id) : m_id(id) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child nobody waited for is reaped in the background so that it leaves no zombie.
    ~ChildProcess() override {
        if (!m_reaped) {
            std::thread([id = m_id] {
                int status = 0;
                while (::waitpid(id, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
    }

    std::uint64_t id() const override { return static_cast<std::uint64_t>(m_id); }

    Result<int> wait() override {
        if (m_reaped) {
            return m_exit_code;
        }
        int status = 0;
        while (::waitpid(m_id, &status, 0) < 0) {
            if (errno != EINTR) {
                return fail_system({errno, std::system_category()},
                                   "cannot wait for process " + std::to_string(m_id));
            }
        }
        m_reaped = true;
        m_exit_code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        return m_exit_code;
    }

private:
    pid_t m_id;
    bool m_reaped = false;
    int m_exit_code = 0;
};

class LinuxProcessControl final : public ProcessControl {
public:
    std::vector<ProcessInfo> list() override { return list_processes(); }

    Result<std::unique_ptr<Process>> start(const ProcessSpec& spec) override {
        SpawnSetup setup;
        auto* actions = setup.actions();
        const char* output = spec.output ? spec.output->c_str() : "/dev/null";
        const int output_flags = spec.output ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY;
        ::posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(actions, 1, output, output_flags, 0644);
        ::posix_spawn_file_actions_adddup2(actions, 1, 2);
        if (!spec.working_folder.empty()) {
            ::posix_spawn_file_actions_addchdir_np(actions, spec.working_folder.c_str());
        }
        // Its own session keeps the game alive when the launcher's terminal closes; the
        // launcher's blocked or ignored signals are not passed on.
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(setup.attributes(), &none);
        ::posix_spawnattr_setsigdefault(setup.attributes(), &all);
        ::posix_spawnattr_setflags(setup.attributes(), POSIX_SPAWN_SETSIGMASK |
                                                           POSIX_SPAWN_SETSIGDEF |
                                                           POSIX_SPAWN_SETSID);

        std::vector<std::string> arguments{spec.program.string()};
        arguments.insert(arguments.end(), spec.arguments.begin(), spec.arguments.end());
        auto environment = child_environment(spec.environment);
        auto argv = pointers(arguments);
        auto envp = pointers(environment);
        pid_t id = 0;
        const int error = ::posix_spawn(&id, spec.program.c_str(), actions, setup.attributes(),
                                        argv.data(), envp.data());
        if (error != 0) {
            return fail_system({error, std::system_category()},
                               "cannot start " + spec.program.string());
        }
        return std::make_unique<ChildProcess>(id);
    }
};

}  // namespace

std::unique_ptr<ProcessControl> make_process_control() {
    return std::make_unique<LinuxProcessControl>();
}

}  // namespace morvathen::platform
