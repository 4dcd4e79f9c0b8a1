#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// One entry of the process list. The name is the program's file name as the system reports it
// (compare it ignoring case); the executable is unknown when the system does not tell.
struct ProcessInfo {
    std::uint64_t id = 0;
    std::string name;
    std::optional<std::filesystem::path> executable;
};

struct ProcessSpec {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    // Added to the launcher's environment, replacing variables of the same name.
    std::vector<std::pair<std::string, std::string>> environment;
    // Empty: the launcher's own working folder.
    std::filesystem::path working_folder;
    // Standard output and error go to this file (created or emptied); otherwise they are
    // discarded. The process never gets a console.
    std::optional<std::filesystem::path> output;
};

// A started process. Dropping the object releases its handles without ending the process.
class Process {
public:
    virtual ~Process() = default;
    virtual std::uint64_t id() const = 0;
    // Blocks until the process ends and gives its exit code (128 + signal when killed).
    virtual Result<int> wait() = 0;
};

class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // The processes visible to this user, read afresh on every call.
    virtual std::vector<ProcessInfo> list() = 0;
    virtual Result<std::unique_ptr<Process>> start(const ProcessSpec& spec) = 0;
};

std::unique_ptr<ProcessControl> make_process_control();

}  // namespace morvathen::platform
