#pragma once

#include <string_view>

#include "core/basics/joined_path.hpp"
#include "core/game_folder/game_layout.hpp"

namespace morvathen::duskglass {

// The launcher's own files for the mod, in its work folder.
namespace work_names {
inline constexpr std::string_view version = "duskglass.txt";
inline constexpr std::string_view hold = "hold.txt";
inline constexpr std::string_view backup = "backup";
inline constexpr std::string_view staging = "install";
inline constexpr std::string_view uninstall_journal = "uninstall.txt";
inline constexpr std::string_view rollback_journal = "rollback.txt";
}  // namespace work_names

// The mod's files, relative to the game folder, "/" separated.
inline constexpr std::string_view k_effect_library = "MistShade.dll";
inline constexpr std::string_view k_proxy_library = "version.dll";
inline constexpr std::string_view k_settings_file = "MistShade.ini";
inline constexpr std::string_view k_regions_file = "MistShade-regions.ini";
inline constexpr std::string_view k_lamp_data = "lampdata.bin";
inline constexpr std::string_view k_liquid_data = "liquiddata.bin";
inline constexpr std::string_view k_schema_file = "Duskglass/settings/schema.json";
inline constexpr std::string_view k_presets_file = "Duskglass/settings/presets.json";
inline constexpr std::string_view k_version_file =
    joined_path<k_work_folder_name, work_names::version>;
inline constexpr std::string_view k_hold_file = joined_path<k_work_folder_name, work_names::hold>;
inline constexpr std::string_view k_backup_root =
    joined_path<k_work_folder_name, work_names::backup>;
inline constexpr std::string_view k_added_list = "added.txt";
// Where an install stages the new files before it moves them into place, and the journal in it
// that names the files still to move once the install is committed.
inline constexpr std::string_view k_staging_folder =
    joined_path<k_work_folder_name, work_names::staging>;
inline constexpr std::string_view k_staged_files = "files";
inline constexpr std::string_view k_staged_backup = "backup";
inline constexpr std::string_view k_journal_file = "journal.txt";

// Written before an uninstall deletes anything and removed once it is done: while it is there
// the next start completes the uninstall, so that a cut never leaves half a mod.
inline constexpr std::string_view k_uninstall_journal =
    joined_path<k_work_folder_name, work_names::uninstall_journal>;

// Written before a rollback changes anything: the backup it restores and the version it rolls
// back from. While it is there the next start completes the rollback from that backup.
inline constexpr std::string_view k_rollback_journal =
    joined_path<k_work_folder_name, work_names::rollback_journal>;

// The settings section the launcher reads and writes, its name compared ignoring ASCII case.
inline constexpr std::string_view k_mod_section = "MistShade";

// The name shown for the mod's plan steps and progress.
inline constexpr std::string_view k_mod_name = "Duskglass";

}  // namespace morvathen::duskglass
