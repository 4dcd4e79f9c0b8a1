#pragma once

#include "app/commands/command_table.hpp"

namespace morvathen {

// Each module registers its own commands.
void add_shell_commands(CommandTable& table);
void add_prefs_commands(CommandTable& table);
void add_status_commands(CommandTable& table);
void add_mod_settings_commands(CommandTable& table);
void add_spot_commands(CommandTable& table);
void add_report_commands(CommandTable& table);
void add_news_commands(CommandTable& table);
void add_game_commands(CommandTable& table);
void add_play_commands(CommandTable& table);
void add_duskglass_commands(CommandTable& table);
void add_account_commands(CommandTable& table);
void add_update_commands(CommandTable& table);

}  // namespace morvathen
