#pragma once

#include "app/commands/command_table.hpp"

namespace morvathen {

// Each module registers its own commands.
void add_shell_commands(CommandTable& table);   // pause, repair, open
void add_prefs_commands(CommandTable& table);   // set_prefs
void add_status_commands(CommandTable& table);  // status
void add_game_commands(CommandTable& table);    // check_game, find_games

}  // namespace morvathen
