#include "app/platform/game_command.hpp"

#include <unistd.h>

#include <cstdlib>

#include "app/platform/process_control.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/game_folder/large_address.hpp"
#include "core/play/wine_bitness.hpp"

namespace morvathen::platform {

namespace {

std::optional<std::string> variable(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

bool is_program(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::uint8_t> head_of(const std::filesystem::path& file, std::size_t size) {
    const auto bytes = read_file_head(file, size);
    if (!bytes) {
        return {};
    }
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

ProgramKind kind_of(const std::filesystem::path& program) {
    std::error_code error;
    if (!std::filesystem::exists(program, error)) {
        return ProgramKind::missing;
    }
    return program_kind(head_of(program, 5));
}

// A 32-bit loader that the kernel refuses (no 32-bit support) fails at once, before it prints
// its version.
bool runs(const std::filesystem::path& loader) {
    auto started = make_process_control()->start({.program = loader, .arguments = {"--version"}});
    if (!started) {
        return false;
    }
    auto code = (*started)->wait();
    return code && *code == 0;
}

}  // namespace

Result<> check_runner_runs_game(const GameCommand& command, const std::filesystem::path& game_dir) {
    const auto game = game_program(game_dir);
    if (command.program == game) {
        return {};
    }
    const auto head = head_of(game, k_large_address_head_size);
    if (!large_address_patch(head)) {
        return {};  // not a 32-bit program: any Wine starts it
    }
    switch (wine_runs_32bit(command.program, {.kind = kind_of, .runs = runs})) {
        case Wine32::runs:
            return {};
        case Wine32::missing:
            return fail_coded("noWine32", command.program.string());
        case Wine32::refused:
            return fail_coded("no32Bit", command.program.string());
    }
    return {};
}

Result<GameCommand> game_command(const std::filesystem::path& game_dir,
                                 const std::optional<std::string>& start_with) {
    return linux_game_command(game_dir, LinuxRunnerContext{
                                            .start_with = start_with,
                                            .path_variable = variable("PATH").value_or(""),
                                            .dll_overrides = variable("WINEDLLOVERRIDES"),
                                            .exists = is_program,
                                        });
}

}  // namespace morvathen::platform
