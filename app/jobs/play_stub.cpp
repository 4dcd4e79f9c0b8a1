// Stand-in for the synchronisation job until the real one lands: it runs only the mod's plan
// steps and the settings switches after them. Delete this file when app/jobs/play.cpp exists.
#include "app/app.hpp"
#include "app/duskglass/duskglass_step.hpp"
#include "app/duskglass/setup_step.hpp"
#include "app/jobs/play.hpp"
#include "app/site/refresh.hpp"
#include "core/duskglass/plan_contribution.hpp"
#include "core/duskglass/sync_switches.hpp"

namespace morvathen {

Result<> play_preparation(App& app, bool /*launch*/) {
    refresh(app);
    const Prefs prefs = app.state().prefs();
    if (!prefs.game_dir) {
        return fail_coded("noGame");
    }
    const std::filesystem::path game_dir(*prefs.game_dir);
    const auto steps =
        duskglass::plan_contribution(prefs.duskglass, game_dir, app.state().site().duskglass,
                                     app.state().reinstall_requested.load());
    const auto count = static_cast<std::uint32_t>(steps.size());
    bool first_install = false;
    for (std::uint32_t index = 0; index < count; ++index) {
        if (steps[index].kind == "duskglass") {
            TRY(first_install, run_duskglass_step(app, game_dir, index, count));
        } else {
            TRY_VOID(run_setup_step(app, game_dir, index, count));
        }
    }
    return duskglass::write_switches_after_sync(
        game_dir, app.state().prefs(),
        first_install ? duskglass::FirstInstall::yes : duskglass::FirstInstall::no,
        [&](const Prefs& changed) { return app.state().save_prefs(changed); });
}

}  // namespace morvathen
