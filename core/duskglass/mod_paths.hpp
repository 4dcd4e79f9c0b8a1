#pragma once

#include <string_view>

namespace morvathen::duskglass {

// The mod's files, relative to the game folder, "/" separated.
inline constexpr std::string_view k_effect_library = "MistShade.dll";
inline constexpr std::string_view k_proxy_library = "version.dll";
inline constexpr std::string_view k_settings_file = "MistShade.ini";
inline constexpr std::string_view k_regions_file = "MistShade-regions.ini";
inline constexpr std::string_view k_lamp_data = "lampdata.bin";
inline constexpr std::string_view k_liquid_data = "liquiddata.bin";
inline constexpr std::string_view k_schema_file = "Duskglass/settings/schema.json";
inline constexpr std::string_view k_presets_file = "Duskglass/settings/presets.json";
inline constexpr std::string_view k_version_file = "Morvathen/duskglass.txt";
inline constexpr std::string_view k_hold_file = "Morvathen/hold.txt";
inline constexpr std::string_view k_backup_root = "Morvathen/backup";
inline constexpr std::string_view k_added_list = "added.txt";
// Where an install stages the new files before it moves them into place, and the journal in it
// that names the files still to move once the install is committed.
inline constexpr std::string_view k_staging_folder = "Morvathen/install";
inline constexpr std::string_view k_staged_files = "files";
inline constexpr std::string_view k_staged_backup = "backup";
inline constexpr std::string_view k_journal_file = "journal.txt";

// Written before an uninstall deletes anything and removed once it is done: while it is there
// the next start completes the uninstall, so that a cut never leaves half a mod.
inline constexpr std::string_view k_uninstall_journal = "Morvathen/uninstall.txt";

// Written before a rollback changes anything: the backup it restores and the version it rolls
// back from. While it is there the next start completes the rollback from that backup.
inline constexpr std::string_view k_rollback_journal = "Morvathen/rollback.txt";

// The settings section the launcher reads and writes, its name compared ignoring ASCII case.
inline constexpr std::string_view k_mod_section = "MistShade";

// The name shown for the mod's plan steps and progress.
inline constexpr std::string_view k_mod_name = "Duskglass";

}  // namespace morvathen::duskglass
