#include "app/duskglass/install.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/duskglass/staged_install.hpp"
#include "app/duskglass/unfinished_changes.hpp"
#include "app/platform/files.hpp"
#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/utf8.hpp"
#include "core/duskglass/added_list.hpp"
#include "core/duskglass/backup_lists.hpp"
#include "core/duskglass/backups.hpp"
#include "core/duskglass/entry_names.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/preset_values.hpp"
#include "core/duskglass/settings_documents.hpp"
#include "core/duskglass/settings_merge.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen::duskglass {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 2> k_settings_files = {k_settings_file, k_regions_file};

bool is_settings_file(std::string_view name) {
    return name == k_settings_file || name == k_regions_file;
}

bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool stopped(const InstallProbe& probe, std::string_view point) {
    return probe && !probe(point);
}

bool is_probe_stop(const Error& error) {
    return error.outermost_text() == k_stopped_by_probe;
}

// Stages the bytes for `name` below the staging folder unless the game folder already holds
// exactly them (under the name in any letter case); answers whether it staged them. The parent
// folders are made in the game folder now, so that a place that cannot take the file fails the
// install before anything moves. All of it is on the disk before the journal names it.
Result<bool> stage_file(const fs::path& game_dir, std::string_view name, std::string_view bytes) {
    const fs::path target = path_any_case(game_dir, name);
    const fs::path staged = game_dir / k_staging_folder / k_staged_files / name;
    std::error_code error;
    if (fs::is_regular_file(target, error)) {
        if (const auto current = read_file_bytes(target); current && *current == bytes) {
            fs::remove(staged, error);  // an earlier entry of the same name staged other bytes
            return false;
        }
    } else if (fs::exists(target, error)) {
        return fail_message("a folder is in the way of " + std::string(name));
    }
    TRY_VOID(platform::create_folders_durably(target.parent_path()));
    TRY_VOID(platform::replace_file_durably(staged, bytes));
    return true;
}

// Copies the files an update replaces into a fresh backup in `folder` and lists the files it
// adds in `added.txt`, all of it on the disk before anything is replaced.
Result<> write_backup(const fs::path& game_dir, const fs::path& folder,
                      const std::vector<std::string>& install_names) {
    (void)platform::remove_durably(folder);
    TRY_VOID(platform::create_folders_durably(folder));

    const BackupLists lists = backup_lists(install_names, [&](std::string_view name) {
        return present(path_any_case(game_dir, name));
    });
    for (const auto& name : lists.backup) {
        TRY_VOID(platform::copy_file_durably(path_any_case(game_dir, name), folder / name),
                 "cannot copy " + name);
    }
    return platform::replace_file_durably(folder / k_added_list, added_list_text(lists.added));
}

// Puts the staged backup in place of any older backup of the same version.
Result<> place_backup(const fs::path& game_dir, const ModVersion& installed) {
    const fs::path folder = game_dir / k_backup_root / backup_folder_name(installed);
    (void)platform::remove_durably(folder);
    return with_context(
        platform::move_file_durably(game_dir / k_staging_folder / k_staged_backup, folder),
        "cannot place the backup " + folder.string());
}

std::optional<std::string> read_optional(const fs::path& path) {
    auto bytes = read_file_bytes(path);
    return bytes ? std::optional<std::string>(to_valid_utf8(*bytes)) : std::nullopt;
}

// The settings file as it goes into the game folder: the package's text for a new file, else
// the player's file merged into it. None when the file is to stay missing.
Result<std::optional<std::string>> settings_text(const fs::path& game_dir, std::string_view name,
                                                 const std::string& package_text,
                                                 const std::optional<std::string>& pristine,
                                                 bool was_installed) {
    const fs::path path = path_any_case(game_dir, name);
    if (!present(path)) {
        if (was_installed && name == k_regions_file) {
            return std::nullopt;  // the player removed it; an update does not bring it back
        }
        return package_text;
    }
    TRY(const std::string current, read_file_bytes(path));
    return merge_settings(pristine, to_valid_utf8(current), package_text);
}

// The package's entry of that name: a later entry of the same name wins, as it would on disk.
const PackageEntry* last_entry_named(const std::vector<const PackageEntry*>& install_list,
                                     std::string_view name) {
    const PackageEntry* found = nullptr;
    for (const PackageEntry* entry : install_list) {
        if (entry->name == name) {
            found = entry;
        }
    }
    return found;
}

// The text of one of the mod's documents as the install leaves it: the package's, else the
// folder's or the built-in one.
std::string document_after_install(const fs::path& game_dir,
                                   const std::vector<const PackageEntry*>& install_list,
                                   SettingsDocument which) {
    const std::string_view name =
        which == SettingsDocument::schema ? k_schema_file : k_presets_file;
    const PackageEntry* shipped = last_entry_named(install_list, name);
    return shipped ? shipped->bytes : settings_document_text(game_dir, which);
}

SettingPairs staged_values(const fs::path& game_dir,
                           const std::vector<const PackageEntry*>& install_list, bool first_install,
                           const StagedSettings& settings) {
    SettingPairs pairs = settings.values;
    if (first_install && settings.first_install_preset) {
        const auto preset = preset_values_from(
            document_after_install(game_dir, install_list, SettingsDocument::presets),
            document_after_install(game_dir, install_list, SettingsDocument::schema),
            *settings.first_install_preset);
        pairs.insert(pairs.end(), preset.begin(), preset.end());
    }
    return pairs;
}

// Stages the backup and every file the install changes, the installed version last; answers
// the staged names in the order they are to move into place.
Result<std::vector<std::string>> stage_install(const fs::path& game_dir,
                                               const std::vector<const PackageEntry*>& install_list,
                                               const std::optional<ModVersion>& installed,
                                               const ModVersion& version, const InstallProbe& probe,
                                               const StagedSettings& settings) {
    std::vector<std::string> install_names;
    for (const PackageEntry* entry : install_list) {
        install_names.push_back(entry->name);
    }
    const auto stop = [] { return fail_message(std::string(k_stopped_by_probe)); };

    if (installed) {
        TRY_VOID(
            write_backup(game_dir, game_dir / k_staging_folder / k_staged_backup, install_names));
        if (stopped(probe, "backup staged")) {
            return stop();
        }
    }

    // The shipped copies as the previous release left them, before this one replaces them.
    std::array<std::optional<std::string>, 2> pristine;
    for (std::size_t i = 0; i < k_settings_files.size(); ++i) {
        pristine[i] = read_optional(
            path_any_case(game_dir, "Duskglass/defaults/" + std::string(k_settings_files[i])));
    }

    std::vector<std::string> staged;
    // A later entry of the same name wins, as it would on disk.
    const auto note = [&staged](const std::string& name, bool changed) {
        std::erase(staged, name);
        if (changed) {
            staged.push_back(name);
        }
    };
    for (const PackageEntry* entry : install_list) {
        if (is_settings_file(entry->name)) {
            continue;
        }
        TRY(const bool changed, stage_file(game_dir, entry->name, entry->bytes),
            coded("cannotWrite", entry->name));
        note(entry->name, changed);
        if (stopped(probe, "staged " + entry->name)) {
            return stop();
        }
    }

    for (std::size_t i = 0; i < k_settings_files.size(); ++i) {
        const std::string name(k_settings_files[i]);
        const PackageEntry* shipped = last_entry_named(install_list, name);
        if (shipped == nullptr) {
            continue;
        }
        TRY(auto text, settings_text(game_dir, name, to_valid_utf8(shipped->bytes), pristine[i],
                                     installed.has_value()));
        if (text && name == k_settings_file) {
            const auto values =
                staged_values(game_dir, install_list, !installed.has_value(), settings);
            TRY_VOID(check_setting_pairs(values));
            if (!values.empty()) {
                text = set_values_in_text(*text, values);
            }
        }
        if (text) {
            TRY(const bool changed, stage_file(game_dir, name, *text), "cannot write " + name);
            note(name, changed);
        }
    }

    const std::string version_file(k_version_file);
    TRY(const bool changed, stage_file(game_dir, version_file, mod_version_text(version)),
        "cannot write the installed version");
    note(version_file, changed);
    return staged;
}

}  // namespace

Result<bool> install_entries(const fs::path& game_dir, const std::vector<PackageEntry>& entries,
                             const ModVersion& version, const InstallProbe& probe,
                             const StagedSettings& settings) {
    TRY_VOID(finish_unfinished_changes(game_dir));
    const std::optional<ModVersion> installed = installed_version(game_dir);

    std::vector<const PackageEntry*> install_list;
    for (const auto& entry : entries) {
        if (!is_launcher_entry(entry.name)) {
            install_list.push_back(&entry);
        }
    }

    // Nothing in the game folder changes until the commit: a failure or a kill before it leaves
    // the installed version whole, and only the staging folder to drop.
    drop_staged_install(game_dir);
    auto staged = stage_install(game_dir, install_list, installed, version, probe, settings);
    if (staged && installed) {
        if (auto placed = place_backup(game_dir, *installed); !placed) {
            staged = fail(std::move(placed.error()));
        } else if (stopped(probe, "backup placed")) {
            staged = fail_message(std::string(k_stopped_by_probe));
        }
    }
    if (!staged) {
        if (!is_probe_stop(staged.error())) {
            drop_staged_install(game_dir);
        }
        return fail(std::move(staged.error()));
    }
    TRY_VOID(commit_staged_files(game_dir, *staged, probe));

    prune_backups(game_dir / k_backup_root, 2);
    return !installed.has_value();
}

Result<bool> install_package(const fs::path& game_dir, const fs::path& zip_file,
                             const ModVersion& version, const InstallProbe& probe,
                             const StagedSettings& settings) {
    TRY(const auto entries, read_package_file(zip_file));
    return install_entries(game_dir, entries, version, probe, settings);
}

}  // namespace morvathen::duskglass
