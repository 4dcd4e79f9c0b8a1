#include "app/duskglass/install.hpp"

#include <array>
#include <optional>
#include <string>

#include "core/basics/file_bytes.hpp"
#include "core/basics/utf8.hpp"
#include "core/duskglass/added_list.hpp"
#include "core/duskglass/backup_lists.hpp"
#include "core/duskglass/backups.hpp"
#include "core/duskglass/entry_names.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/mod_paths.hpp"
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

// Writes the bytes unless the file already holds exactly them.
Result<> write_if_changed(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        if (const auto current = read_file_bytes(path); current && *current == bytes) {
            return {};
        }
    }
    TRY_VOID(create_folders(path.parent_path()));
    return write_file_bytes(path, bytes);
}

// Copies the files an update replaces into a fresh backup of the installed version and lists
// the files it adds in `added.txt`.
Result<> write_backup(const fs::path& game_dir, const ModVersion& installed,
                      const std::vector<std::string>& install_names) {
    const fs::path folder = game_dir / k_backup_root / backup_folder_name(installed);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    TRY_VOID(create_folders(folder));

    const BackupLists lists = backup_lists(
        install_names, [&](std::string_view name) { return present(game_dir / name); });
    for (const auto& name : lists.backup) {
        const fs::path target = folder / name;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (!error) {
            fs::copy_file(game_dir / name, target, fs::copy_options::overwrite_existing, error);
        }
        if (error) {
            return fail(Error::system(error).context("cannot copy " + name));
        }
    }
    return write_file_bytes(folder / k_added_list, added_list_text(lists.added));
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
    const fs::path path = game_dir / name;
    if (!present(path)) {
        if (was_installed && name == k_regions_file) {
            return std::nullopt;  // the player removed it; an update does not bring it back
        }
        return package_text;
    }
    TRY(const std::string current, read_file_bytes(path));
    return merge_settings(pristine, to_valid_utf8(current), package_text);
}

}  // namespace

Result<bool> install_entries(const fs::path& game_dir, const std::vector<PackageEntry>& entries,
                             const ModVersion& version) {
    const std::optional<ModVersion> installed = installed_version(game_dir);

    std::vector<const PackageEntry*> install_list;
    std::vector<std::string> install_names;
    for (const auto& entry : entries) {
        if (!is_launcher_entry(entry.name)) {
            install_list.push_back(&entry);
            install_names.push_back(entry.name);
        }
    }

    if (installed) {
        TRY_VOID(write_backup(game_dir, *installed, install_names));
    }

    // The shipped copies as the previous release left them, before this one overwrites them.
    std::array<std::optional<std::string>, 2> pristine;
    for (std::size_t i = 0; i < k_settings_files.size(); ++i) {
        pristine[i] =
            read_optional(game_dir / "Duskglass/defaults" / std::string(k_settings_files[i]));
    }

    for (const PackageEntry* entry : install_list) {
        if (is_settings_file(entry->name)) {
            continue;
        }
        if (!write_if_changed(game_dir / entry->name, entry->bytes)) {
            return fail_coded("cannotWrite", entry->name);
        }
    }

    for (std::size_t i = 0; i < k_settings_files.size(); ++i) {
        const std::string_view name = k_settings_files[i];
        const PackageEntry* shipped = nullptr;
        for (const PackageEntry* entry : install_list) {
            if (entry->name == name) {
                shipped = entry;  // a later entry of the same name wins, as it would on disk
            }
        }
        if (shipped == nullptr) {
            continue;
        }
        TRY(const auto text, settings_text(game_dir, name, to_valid_utf8(shipped->bytes),
                                           pristine[i], installed.has_value()));
        if (text) {
            TRY_VOID(with_context(write_if_changed(game_dir / name, *text),
                                  "cannot write " + std::string(name)));
        }
    }

    TRY_VOID(create_folders(game_dir / "Morvathen"));
    TRY_VOID(with_context(write_if_changed(game_dir / k_version_file, mod_version_text(version)),
                          "cannot write the installed version"));

    prune_backups(game_dir / k_backup_root, 2);
    return !installed.has_value();
}

Result<bool> install_package(const fs::path& game_dir, const fs::path& zip_file,
                             const ModVersion& version) {
    TRY(const auto entries, read_package_file(zip_file));
    return install_entries(game_dir, entries, version);
}

}  // namespace morvathen::duskglass
