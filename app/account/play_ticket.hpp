#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen {

class App;

// The variable of the game's environment that carries the account name and the ticket.
inline constexpr std::string_view k_autologin_variable = "MORVATHEN_AUTOLOGIN";

// What the play job hands the game for its automatic login.
struct PlayTicket {
    // The value of MORVATHEN_AUTOLOGIN in the game's environment, when the mod can take it.
    std::optional<std::string> autologin;
    // A ticket to type into the login screen instead, when the environment cannot carry it.
    std::optional<std::string> to_type;
};

// Asks the site for a one-time ticket when the player wants automatic login, and writes the
// account name into the client's configuration. A missing ticket is logged, never a failure;
// a failed save of a changed security level is.
Result<PlayTicket> prepare_play_ticket(App& app, const std::filesystem::path& game_dir);

// Types a ticket that the environment could not carry into the window of the game process
// `pid`, followed by Return; does nothing otherwise. Blocks for up to about a minute, so it
// runs on the game's own thread.
void hand_ticket_to_game(App& app, std::uint64_t pid, const PlayTicket& ticket);

}  // namespace morvathen
