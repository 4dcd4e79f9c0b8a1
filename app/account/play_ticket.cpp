#include "app/account/play_ticket.hpp"

#include "app/account/account_request.hpp"
#include "app/account/token.hpp"
#include "app/app.hpp"
#include "app/platform/files.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/game_folder/realm_files.hpp"

namespace morvathen {

namespace {

// The first version of the mod's library that reads the ticket from the environment.
constexpr duskglass::ModVersion k_first_autologin_mod{{0, 7, 1, 0}};
constexpr std::size_t k_max_autologin_name = 32;

// The mod's library takes only plain names: a tab separates the name from the ticket.
bool plain_name(std::string_view name) {
    if (name.empty() || name.size() > k_max_autologin_name) {
        return false;
    }
    for (const char c : name) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!plain) {
            return false;
        }
    }
    return true;
}

bool mod_takes_autologin(const std::filesystem::path& game_dir) {
    const auto installed = duskglass::installed_version(game_dir);
    return installed && *installed >= k_first_autologin_mod;
}

// An answer with both the account name and the ticket.
Result<Answer> fetch_ticket(App& app) {
    const auto token = read_token(app);
    if (!token) {
        return fail_coded("signedOut");
    }
    auto answer = account_request(app.site(), k_ticket_path, Json{{"token", *token}});
    if (!answer) {
        if (has_code(answer.error(), "signedOut")) {
            delete_token(app);
        }
        return answer;
    }
    if (!answer->username) {
        return fail_coded("other", "no account");
    }
    if (!answer->ticket) {
        return fail_coded("other", "no ticket");
    }
    return answer;
}

// The game starts without a ticket; only local writes can still fail the start.
Result<PlayTicket> start_without_ticket(App& app, const Error& failure, const Prefs& prefs,
                                        const std::filesystem::path& game_dir) {
    app.log().write("no launcher ticket: " + failure.full_text());
    if (has_code(failure, "signedOut")) {
        TRY_VOID(app.state().update_prefs([](Prefs& current) -> Result<> {
            current.signed_in_as.reset();
            return {};
        }));
    }
    TRY_VOID(write_account_name(game_dir, prefs.account_name, platform::replace_file_durably));
    return PlayTicket{};
}

}  // namespace

Result<PlayTicket> prepare_play_ticket(App& app, const std::filesystem::path& game_dir) {
    const Prefs prefs = app.state().prefs();
    if (!prefs.auto_login || !prefs.signed_in_as) {
        TRY_VOID(write_account_name(game_dir, prefs.account_name, platform::replace_file_durably));
        return PlayTicket{};
    }
    // A site this play's refresh could not reach would only cost the player another wait.
    auto answer =
        app.state().site().silent ? Result<Answer>(fail_coded("offline")) : fetch_ticket(app);
    if (!answer) {
        return start_without_ticket(app, answer.error(), prefs, game_dir);
    }
    TRY_VOID(write_account_name(game_dir, answer->username, platform::replace_file_durably));
    if (answer->security != prefs.security) {
        TRY_VOID(app.state().update_prefs([&](Prefs& current) -> Result<> {
            current.security = answer->security;
            return {};
        }));
    }

    const std::string& name = *prefs.signed_in_as;
    if (plain_name(name) && mod_takes_autologin(game_dir)) {
        return PlayTicket{.autologin = name + '\t' + *answer->ticket, .to_type = std::nullopt};
    }
    return PlayTicket{.autologin = std::nullopt, .to_type = std::move(answer->ticket)};
}

void hand_ticket_to_game(App& app, std::uint64_t pid, const PlayTicket& ticket) {
    auto* typer = app.platform().typer.get();
    if (!ticket.to_type || !typer) {
        return;
    }
    (void)typer->type_ticket({.process_id = pid}, *ticket.to_type);
}

}  // namespace morvathen
