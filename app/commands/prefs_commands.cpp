#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/site/refresh.hpp"
#include "app/snapshot.hpp"

namespace morvathen {

namespace {

Result<Json> set_prefs(App& app, const Args& args) {
    const Prefs current = app.state().prefs();
    TRY(Prefs prefs, merge_prefs(current, args.json("prefs")));
    if (prefs.game_dir != current.game_dir) {
        prefs.cache_cleared_for.reset();
    }
    if (auto saved = app.state().save_prefs(prefs); !saved) {
        // The whole chain reaches the page: it names the file and the system's reason.
        return fail_message(saved.error().chain_text());
    }
    if (prefs.channel != current.channel) {
        refresh(app);
    }
    return snapshot_reply(app);
}

}  // namespace

void add_prefs_commands(CommandTable& table) {
    table.add(
        {"set_prefs", {{"prefs", ArgType::any}}, Runs::task, ErrorForm::short_form, set_prefs});
}

}  // namespace morvathen
