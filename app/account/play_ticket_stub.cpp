#include "app/account/play_ticket.hpp"

#include "app/app.hpp"
#include "core/realm_files.hpp"

namespace morvathen {

// Until sign-in exists there is no ticket: only the account name is written.
Result<PlayTicket> prepare_play_ticket(App& app, const std::filesystem::path& game_dir) {
    TRY_VOID(write_account_name(game_dir, app.state().prefs().account_name));
    return PlayTicket{};
}

void hand_ticket_to_game(App&, std::uint64_t, const PlayTicket&) {}

}  // namespace morvathen
