#pragma once

#include "tests/support/temp_dir.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_folder/game_check.hpp"

namespace morvathen::test {

using TempFolder = TempDir;

// Bytes of an executable whose fixed file-version block carries `version`, with `tail` bytes
// of the block left after the signature (16 and more make a usable block).
std::string executable_bytes(std::optional<FileVersion> version, std::size_t tail = 64);

struct ClientOptions {
    std::optional<FileVersion> version = k_client_version;
    bool lichking = true;
    std::string locale = "enUS";
};

// The smallest folder that checks as a 3.3.5a client.
void make_client(const std::filesystem::path& folder, const ClientOptions& options = {});

// The names of the entries of `folder` that equal `name` in any ASCII letter case, sorted: a
// write that respects the game's spelling leaves exactly one.
std::vector<std::string> names_any_case(const std::filesystem::path& folder, std::string_view name);

}  // namespace morvathen::test
