#include "core/duskglass/backups.hpp"

#include <algorithm>

#include "core/duskglass/entry_names.hpp"

namespace morvathen::duskglass {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view k_backup_prefix = "Duskglass-";

}  // namespace

std::string backup_folder_name(const ModVersion& version) {
    return std::string(k_backup_prefix) + mod_version_text(version);
}

ModVersion backup_version_from_name(std::string_view name) {
    while (name.starts_with(k_backup_prefix)) {
        name.remove_prefix(k_backup_prefix.size());
    }
    return parse_mod_version(name).value_or(ModVersion{});
}

std::vector<fs::path> backups_newest_first(const fs::path& root) {
    struct Backup {
        fs::path path;
        fs::file_time_type written;
    };
    std::vector<Backup> backups;
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code entry_error;
        if (!it->is_directory(entry_error)) {
            continue;
        }
        const auto written = it->last_write_time(entry_error);
        if (!entry_error) {
            backups.push_back({it->path(), written});
        }
    }
    // Equal times fall back to the name, so that the choice never depends on listing order.
    std::ranges::sort(backups, [](const Backup& a, const Backup& b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    std::vector<fs::path> paths;
    for (auto& backup : backups) {
        paths.push_back(std::move(backup.path));
    }
    return paths;
}

std::optional<fs::path> newest_backup(const fs::path& root) {
    auto backups = backups_newest_first(root);
    if (backups.empty()) {
        return std::nullopt;
    }
    return std::move(backups.front());
}

void prune_backups(const fs::path& root, std::size_t keep) {
    const auto backups = backups_newest_first(root);
    for (std::size_t i = keep; i < backups.size(); ++i) {
        std::error_code ignored;
        fs::remove_all(backups[i], ignored);
    }
}

std::vector<std::string> files_below(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code entry_error;
        if (it->is_directory(entry_error)) {
            continue;
        }
        files.push_back(
            normalise_entry_name(it->path().lexically_relative(folder).generic_string()));
    }
    return files;
}

}  // namespace morvathen::duskglass
