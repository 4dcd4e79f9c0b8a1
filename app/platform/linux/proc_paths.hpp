#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// How a Wine process's Windows program is found from what /proc tells about it.
namespace morvathen::platform::proc {

// The `.exe` file mapped into the process (the text of /proc/PID/maps): the one whose file name
// matches the process name (ignoring case; the name may be cut to 15 bytes), else the first.
std::optional<std::filesystem::path> mapped_program(std::string_view maps, std::string_view name);

// Where the process's first argument points: a Windows path through the prefix's drive links,
// an absolute Unix path as it is, a relative one joined to the working folder.
std::optional<std::filesystem::path> program_from_argument(
    std::string_view argument, const std::optional<std::filesystem::path>& prefix,
    const std::optional<std::filesystem::path>& working_folder);

// The value of a variable in the NUL-separated text of /proc/PID/environ.
std::optional<std::string> environ_value(std::string_view environment, std::string_view name);

// Whether the file is Wine's loader, which /proc/PID/exe shows for every Windows program.
bool is_wine_loader(const std::filesystem::path& executable);

}  // namespace morvathen::platform::proc
