#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvathen {

inline constexpr std::uint64_t k_screenshot_attachment_limit = 3'000'000;
inline constexpr std::uint64_t k_dump_attachment_limit = 5'000'000;

// The file in Base64 when it can be read and holds at most `limit` bytes; otherwise none.
std::optional<std::string> read_base64_attachment(const std::filesystem::path& file,
                                                  std::uint64_t limit);

// A crash's memory dump as the crash body carries it.
struct DumpAttachment {
    std::optional<std::string> base64;  // only up to the dump limit
    std::optional<std::uint64_t> size;  // whenever the size can be read
};

DumpAttachment read_dump_attachment(const std::optional<std::filesystem::path>& dump);

// True when a settings path named by a spot is a plain relative path (file_name.hpp) without
// "..". The spot file is written by a program in the game folder, so its paths are outside input.
bool is_safe_settings_path(std::string_view path);

// The text of the spot's settings copy (invalid UTF-8 replaced), when the path is safe and the
// file can be read.
std::optional<std::string> read_spot_settings(const std::filesystem::path& game_dir,
                                              const std::optional<std::string>& settings_file);

}  // namespace morvathen
