#include "app/snapshot.hpp"

#include "core/duskglass/snapshot_record.hpp"

#include "app/app.hpp"
#include "app/build_platform.hpp"
#include "app/plan/current_plan.hpp"
#include "core/game_folder/game_check.hpp"
#include "core/plan/realms.hpp"

namespace morvathen {

namespace {

// The mod's part of the snapshot, read from the game folder whatever its check found.
Json duskglass_state(const Prefs& prefs, const SiteData& site) {
    std::optional<std::filesystem::path> game_dir;
    if (prefs.game_dir) {
        game_dir = *prefs.game_dir;
    }
    return duskglass::duskglass_snapshot(game_dir, site.duskglass);
}

// The realm the plan and the play use, so that the page need not work it out again. The feed
// always lists a realm; a state built without one names none rather than failing.
Json current_realm_id(const std::vector<RealmDef>& visible, const Prefs& prefs) {
    return visible.empty() ? Json(nullptr) : Json(current_realm(visible, prefs).id);
}

}  // namespace

Result<Json> build_snapshot(App& app) {
    const Prefs prefs = app.state().prefs();
    // The whole build holds the site data, so it sees one refresh's results, never a mix.
    return app.state().with_site([&](const SiteData& site) -> Result<Json> {
        std::optional<GameCheck> check;
        if (prefs.game_dir) {
            check = check_game_folder(*prefs.game_dir);
        }
        LauncherFeed feed = site.feed;
        feed.realms = visible_realms(site.feed, prefs);
        Plan plan;
        if (check && check->ok) {
            plan = current_plan(prefs, site, app.site(), *check,
                                app.state().reinstall_requested.load(), &app.state().digests());
        }
        return Json{
            {"prefs", write_record(prefs)},
            {"game", write_value(check)},
            {"online", site.online},
            {"feed", write_record(feed)},
            {"currentRealm", current_realm_id(feed.realms, prefs)},
            {"duskglass", duskglass_state(prefs, site)},
            {"pending", write_value(plan.steps)},
            {"patches", write_value(plan.patches)},
            {"running", app.state().running.load()},
            {"launcherVersion", k_launcher_version},
            {"platform", k_build_platform},
        };
    });
}

Result<Json> snapshot_reply(App& app) {
    auto snapshot = build_snapshot(app);
    // Without the saved digests the next start hashes again: worth a line in the log, no more.
    if (auto saved = app.state().digests().save(); !saved) {
        app.log().write("cannot keep the digests: " + saved.error().chain_text());
    }
    if (!snapshot) {
        return fail_message(snapshot.error().outermost_text());
    }
    return std::move(*snapshot);
}

}  // namespace morvathen
