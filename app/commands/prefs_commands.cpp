#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/jobs/site_refresh.hpp"
#include "app/snapshot.hpp"
#include "core/duskglass/sync_switches.hpp"

namespace morvathen {

namespace {

Result<Json> set_prefs(App& app, const Args& args) {
    Prefs current;
    Prefs prefs;
    std::optional<Error> refused;
    // Merged into the record as it is when saved, so that a save in between keeps its change.
    auto saved = app.state().update_prefs([&](Prefs& record) -> Result<> {
        current = record;
        auto merged = merge_prefs(current, args.json("prefs"));
        if (!merged) {
            refused = merged.error();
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
        return fail(std::move(*refused));
    }
    if (!saved) {
        // The whole chain reaches the page: it names the file and the system's reason.
        return fail_message(saved.error().chain_text());
    }
    // Switching the mod on or off writes its switches at once: a running game follows too.
    if (prefs.game_dir) {
        const std::filesystem::path game_dir(*prefs.game_dir);
        if (const auto switches = duskglass::switches_for_change(game_dir, current, prefs)) {
            // The choice stays saved: the next synchronisation writes the switches again.
            if (auto written = app.state().mod_files().set_values(game_dir, *switches); !written) {
                return fail_message(written.error().chain_text());
            }
        }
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
