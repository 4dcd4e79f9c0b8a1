#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/json.hpp"

namespace morvathen {

// What a check of one folder found. `ok` exactly when `problem` is null; `locale` only when ok.
struct GameCheck {
    std::string path;
    bool ok = false;
    std::optional<std::string> locale;
    // "missing", "noWow", "notWotlk", "noLocale", "folderReadOnly"
    std::optional<std::string> problem;
};

Json write_record(const GameCheck& check);

struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t patch = 0;
    std::uint16_t build = 0;

    bool operator==(const FileVersion&) const = default;
};

inline constexpr FileVersion k_client_version{3, 3, 5, 12340};

// The version of the first fixed file-version block in an executable's bytes; nothing when the
// first signature is missing or too close to the end to hold a version.
std::optional<FileVersion> find_file_version(std::string_view executable);

// The language folder under Data that holds its locale archive, the first in byte order; the
// folder's name as it is spelled there. Letter case is ignored in every name, as Windows does.
std::optional<std::string> detect_locale(const std::filesystem::path& game);

// Whether a check also proves, by a probe file, that the launcher can write in the folder: a
// folder being chosen is checked so, the chosen one not at every status.
enum class WriteCheck { no, yes };

// Checks one folder; never fails, every finding is a problem code.
GameCheck check_game_folder(const std::filesystem::path& folder, WriteCheck write = WriteCheck::no);

// A path as text for the page: ill-formed UTF-8 becomes U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace morvathen
