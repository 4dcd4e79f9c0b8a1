#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/site/refresh.hpp"
#include "app/snapshot.hpp"

namespace morvathen {

namespace {

Reply set_prefs(App& app, const Args& args) {
    const Prefs current = app.state().prefs();
    auto merged = merge_prefs(current, args.json("prefs"));
    if (!merged) {
        return std::unexpected(merged.error().short_text());
    }
    Prefs& prefs = *merged;
    if (prefs.game_dir != current.game_dir) {
        prefs.cache_cleared_for.reset();
    }
    if (auto saved = app.state().save_prefs(prefs); !saved) {
        return std::unexpected(other_text(saved.error().chain_text()));
    }
    if (prefs.channel != current.channel) {
        refresh(app);
    }
    return snapshot_reply(app);
}

}  // namespace

void add_prefs_commands(CommandTable& table) {
    table.add({"set_prefs", {{"prefs", ArgType::any}}, Runs::task, set_prefs});
}

}  // namespace morvathen
