#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/basics/json.hpp"

namespace morvathen::test {

// A running `morvathen-host` with its own temporary home (HOME and the XDG folders inside it),
// driven over its line protocol: one JSON request per line in, one JSON line per answer or
// event out. The process ends when the object goes.
class HostProcess {
public:
    using Environment = std::map<std::string, std::string>;
    // For a loaded machine, where an ASan host takes tens of seconds to install the mod.
    static constexpr std::chrono::seconds k_default_wait{90};

    // `environment` adds to (or overrides) the home and the inherited variables, for example
    // MORVATHEN_SITE and MORVATHEN_CA_FILE. A `wrapper` (a program found on PATH and its
    // arguments, such as a tracer) is started in its place and given the host's path last.
    explicit HostProcess(const Environment& environment = {},
                         const std::vector<std::string>& wrapper = {});
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    const std::filesystem::path& home() const { return m_home; }

    // Sends one request and answers the id it carries.
    int send(std::string_view command, const Json& args = Json::object());
    // The answer line ({"id", "ok"} or {"id", "err"}) for `id`, or null after `timeout`.
    std::optional<Json> wait_answer(int id, std::chrono::milliseconds timeout = k_default_wait);
    // Both at once.
    std::optional<Json> call(std::string_view command, const Json& args = Json::object(),
                             std::chrono::milliseconds timeout = k_default_wait);

    // The event lines so far, in arrival order.
    std::vector<Json> events() const;
    // The first event named `name`, waiting up to `timeout` for it.
    std::optional<Json> wait_event(std::string_view name,
                                   std::chrono::milliseconds timeout = k_default_wait);

    // What the host said so far and its log, for a test that gives up waiting: every answer,
    // the last events, each launcher.log under its state folder and, while it still runs, where
    // each of its threads waits.
    std::string transcript() const;

    // Closes the host's input; it answers what it read and exits. Answers the exit status.
    std::optional<int> finish(std::chrono::milliseconds timeout = k_default_wait);
    // Ends the host at once, as a crash or a power cut would.
    void kill_now();

private:
    void read_output();

    std::filesystem::path m_home;
    std::filesystem::path m_state_home;
    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_next_id = 1;
    std::optional<int> m_exit_status;
    std::thread m_reader;

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::map<int, Json> m_answers;
    std::vector<Json> m_events;
    bool m_output_closed = false;
};

}  // namespace morvathen::test
