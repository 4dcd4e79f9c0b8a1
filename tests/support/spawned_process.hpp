#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvathen::test {

// A program started by a test: its standard output is read line by line, its standard error
// goes to a file. The destructor kills what is still running.
class SpawnedProcess {
public:
    struct Options {
        std::vector<std::string> arguments;              // the program first
        std::map<std::string, std::string> environment;  // the whole environment
        std::filesystem::path stderr_file;               // empty: discarded
        int extra_fd = -1;  // handed to the child as descriptor 3 when set
    };

    explicit SpawnedProcess(const Options& options);
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;
    ~SpawnedProcess();

    int pid() const { return m_pid; }
    // The next line of standard output, or nothing at the end of it or after `timeout`.
    std::optional<std::string> read_line(std::chrono::milliseconds timeout);
    // The exit status, or nothing when the process still runs after `timeout`.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void terminate();

private:
    int m_pid = -1;
    int m_stdout = -1;
    std::string m_buffer;
    std::optional<int> m_status;
};

// The environment variables a test passes on (PATH and the sanitizers' options).
std::map<std::string, std::string> base_environment();

}  // namespace morvathen::test
