#include "app/app.hpp"
#include "app/duskglass/mod_steps.hpp"
#include "app/duskglass/unfinished_changes.hpp"

namespace morvathen {

Result<> finish_interrupted_install(App& app, const std::filesystem::path& game_dir) {
    auto hold = app.state().mod_files().hold(game_dir);
    duskglass::FinishedChanges finished;
    const auto outcome = duskglass::finish_unfinished_changes(game_dir, finished);
    if (finished.uninstall) {
        app.log().write("finished the interrupted Duskglass uninstall");
        // The player asked for the mod to go: once its files are gone, Play must not bring it
        // back, even when what came after the uninstall could not be finished.
        TRY_VOID(app.state().update_prefs([](Prefs& prefs) -> Result<> {
            prefs.duskglass = false;
            return {};
        }));
    }
    if (finished.rollback) {
        app.log().write("finished the interrupted Duskglass rollback");
    }
    if (finished.install) {
        app.log().write("finished the interrupted Duskglass install");
    }
    TRY_VOID(hold.release());
    if (!outcome) {
        app.log().write("cannot finish the interrupted Duskglass change: " +
                        outcome.error().chain_text());
    }
    return outcome;
}

}  // namespace morvathen
