#include "core/game_folder/game_search.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/text.hpp"
#include "core/game_folder/game_layout.hpp"

namespace morvathen {

namespace {

constexpr std::array<std::string_view, 11> k_skipped_names = {
    "windows",     "$recycle.bin", "system volume information",
    "programdata", "recovery",     "perflogs",
    "msocache",    "appdata",      "node_modules",
    ".git",        "library"};

constexpr std::array<std::string_view, 2> k_bundle_prefixes = {
    "Contents/SharedSupport/prefix/drive_c", "Contents/Resources/drive_c"};
constexpr std::array<std::string_view, 3> k_user_folders = {"Desktop", "Downloads", "Documents"};

// `Wow.exe` in any letter case; the cap on the entries examined holds here too.
bool holds_client(const std::filesystem::path& folder) {
    return is_regular_file_quietly(
        entry_any_case(folder, k_game_program_name, k_scan_entries_per_folder));
}

bool is_skipped(const std::filesystem::path& entry) {
    const std::string name = ascii_lower(entry.filename().string());
    return name.starts_with('.') ||
           std::ranges::find(k_skipped_names, name) != k_skipped_names.end();
}

void visit(const std::filesystem::path& folder, int depth,
           std::vector<std::filesystem::path>& found) {
    if (holds_client(folder)) {
        found.push_back(folder);
        return;
    }
    if (depth <= 0) {
        return;
    }
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return;
    }
    // The listing is taken first so that the cap counts entries, not folders entered.
    std::vector<std::filesystem::path> listed;
    for (; entries != std::filesystem::directory_iterator() &&
           listed.size() < k_scan_entries_per_folder;
         entries.increment(error)) {
        if (error) {
            break;
        }
        listed.push_back(entries->path());
    }
    for (const auto& entry : listed) {
        if (!is_skipped(entry) && is_folder_quietly(entry)) {
            visit(entry, depth - 1, found);
        }
    }
}

std::filesystem::path without_final_separator(const std::filesystem::path& path) {
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        return path.parent_path();
    }
    return path;
}

// Two spellings of one folder: letter case ignored, and a final separator too.
std::string identity_key(const std::filesystem::path& folder) {
    return ascii_lower(without_final_separator(folder.lexically_normal()).string());
}

}  // namespace

std::vector<GameCheck> find_game_folders(const std::vector<std::filesystem::path>& roots,
                                         const std::vector<std::filesystem::path>& preferred) {
    std::vector<std::filesystem::path> candidates;
    std::ranges::copy_if(preferred, std::back_inserter(candidates), holds_client);
    for (const auto& root : roots) {
        visit(root, k_scan_depth, candidates);
    }
    std::vector<GameCheck> checks;
    std::unordered_set<std::string> seen;
    for (const auto& candidate : candidates) {
        if (seen.insert(identity_key(candidate)).second) {
            checks.push_back(check_game_folder(candidate, WriteCheck::yes));
        }
    }
    return checks;
}

std::vector<std::filesystem::path> bundle_scan_roots(const std::filesystem::path& bundle) {
    std::vector<std::filesystem::path> roots;
    for (const auto prefix : k_bundle_prefixes) {
        std::error_code error;
        std::filesystem::directory_iterator users(bundle / prefix / "users", error);
        if (error) {
            continue;
        }
        for (; users != std::filesystem::directory_iterator(); users.increment(error)) {
            if (error) {
                break;
            }
            for (const auto folder : k_user_folders) {
                if (is_folder_quietly(users->path() / folder)) {
                    roots.push_back(users->path() / folder);
                }
            }
        }
    }
    return roots;
}

GameCheck check_picked_path(const std::filesystem::path& picked) {
    const auto trimmed = without_final_separator(picked);
    if (ascii_lower(trimmed.extension().string()) == ".app") {
        for (auto& check : find_game_folders(bundle_scan_roots(trimmed), {})) {
            if (check.ok) {
                return std::move(check);
            }
        }
    }
    if (holds_client(trimmed)) {
        return check_game_folder(picked, WriteCheck::yes);
    }
    if (trimmed.has_parent_path() && holds_client(trimmed.parent_path())) {
        return check_game_folder(trimmed.parent_path(), WriteCheck::yes);
    }
    // A folder above the client, such as the one that holds the player's games: the client
    // found below it is offered, a usable one first.
    const auto below = find_game_folders({trimmed}, {});
    if (const auto usable = std::ranges::find_if(below, &GameCheck::ok); usable != below.end()) {
        return *usable;
    }
    return below.empty() ? check_game_folder(picked, WriteCheck::yes) : below.front();
}

}  // namespace morvathen
