#include "app/commands/registry.hpp"

namespace morvathen {

CommandTable make_command_table() {
    CommandTable table;
    add_status_commands(table);
    add_prefs_commands(table);
    add_shell_commands(table);
    add_mod_settings_commands(table);
    add_spot_commands(table);
    add_report_commands(table);
    add_news_commands(table);
    add_game_commands(table);
    add_play_commands(table);
    add_duskglass_commands(table);
    add_account_commands(table);
    add_update_commands(table);
    return table;
}

}  // namespace morvathen
