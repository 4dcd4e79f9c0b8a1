#include "core/game_folder/game_check.hpp"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/utf8.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/game_folder/write_probe.hpp"

namespace morvathen {

namespace {

constexpr char k_signature[] = {'\xBD', '\x04', '\xEF', '\xFE'};
constexpr std::size_t k_block_bytes = 16;

std::uint32_t read_u32_le(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    }
    return value;
}

GameCheck with_problem(std::string path, std::string problem) {
    return {.path = std::move(path),
            .ok = false,
            .locale = std::nullopt,
            .problem = std::move(problem)};
}

}  // namespace

Json write_record(const GameCheck& check) {
    return Json{{"path", check.path},
                {"ok", check.ok},
                {"locale", write_value(check.locale)},
                {"problem", write_value(check.problem)}};
}

std::optional<FileVersion> find_file_version(std::string_view executable) {
    const auto found = executable.find(std::string_view(k_signature, sizeof k_signature));
    if (found == std::string_view::npos || executable.size() - found < k_block_bytes) {
        return std::nullopt;
    }
    const auto high = read_u32_le(executable, found + 8);
    const auto low = read_u32_le(executable, found + 12);
    return FileVersion{
        static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFF),
        static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFF)};
}

std::optional<std::string> detect_locale(const std::filesystem::path& game) {
    const auto data = data_folder(game);
    std::error_code error;
    std::filesystem::directory_iterator entries(data, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<std::string> candidates;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) {
            break;
        }
        const std::string name = entries->path().filename().string();
        if (name.size() != 4 || !is_valid_utf8(name) || !is_folder_quietly(entries->path())) {
            continue;
        }
        if (is_regular_file_quietly(entry_any_case(entries->path(), "locale-" + name + ".MPQ"))) {
            candidates.push_back(name);
        }
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    return *std::ranges::min_element(candidates);
}

GameCheck check_game_folder(const std::filesystem::path& folder, WriteCheck write) {
    std::string path = path_text(folder);
    if (!is_folder_quietly(folder)) {
        return with_problem(std::move(path), "missing");
    }
    const auto executable = game_program(folder);
    if (!is_regular_file_quietly(executable)) {
        return with_problem(std::move(path), "noWow");
    }
    // An unreadable executable counts as one without a version.
    if (auto bytes = read_file_bytes(executable); bytes && *bytes) {
        const auto version = find_file_version(**bytes);
        if (version && *version != k_client_version) {
            return with_problem(std::move(path), "notWotlk");
        }
    }
    if (!is_regular_file_quietly(entry_any_case(data_folder(folder), "lichking.MPQ"))) {
        return with_problem(std::move(path), "notWotlk");
    }
    auto locale = detect_locale(folder);
    if (!locale) {
        return with_problem(std::move(path), "noLocale");
    }
    if (write == WriteCheck::yes && !can_write_in_game_folder(folder)) {
        return with_problem(std::move(path), "folderReadOnly");
    }
    return {
        .path = std::move(path), .ok = true, .locale = std::move(locale), .problem = std::nullopt};
}

std::string path_text(const std::filesystem::path& path) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, char>) {
        // string() and not native(): this branch must also compile where native() is wide.
        return to_valid_utf8(path.string());
    } else {
        // Wide native paths: the library's conversion, and U+FFFD for a path it cannot convert.
        try {
            const auto text = path.u8string();
            return to_valid_utf8(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        } catch (...) {
            return "\xEF\xBF\xBD";
        }
    }
}

}  // namespace morvathen
