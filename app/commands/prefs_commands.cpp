#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/site/refresh.hpp"
#include "app/snapshot.hpp"

namespace morvathen {

namespace {

Reply set_prefs(App& app, const Args& args) {
    Prefs current;
    Prefs prefs;
    std::optional<std::string> refused;
    // Merged into the record as it is when saved, so that a save in between keeps its change.
    auto saved = app.state().update_prefs([&](Prefs& record) -> Result<> {
        current = record;
        auto merged = merge_prefs(current, args.json("prefs"));
        if (!merged) {
            refused = merged.error().short_text();
            return fail(std::move(merged.error()));
        }
        prefs = std::move(*merged);
        if (prefs.game_dir != current.game_dir) {
            prefs.cache_cleared_for.reset();
        }
        record = prefs;
        return {};
    });
    if (refused) {
        return std::unexpected(*refused);
    }
    if (!saved) {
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
