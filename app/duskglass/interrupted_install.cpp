#include "app/app.hpp"
#include "app/duskglass/mod_steps.hpp"
#include "app/duskglass/rollback.hpp"
#include "app/duskglass/staged_install.hpp"
#include "app/duskglass/uninstall.hpp"

namespace morvathen {

namespace {

// The player asked for the mod to go: once its files are gone, Play must not bring it back.
Result<> finish_interrupted_uninstall(App& app, const std::filesystem::path& game_dir) {
    TRY(const bool finished, duskglass::finish_unfinished_uninstall(game_dir));
    if (!finished) {
        return {};
    }
    app.log().write("finished the interrupted Duskglass uninstall");
    return app.state().update_prefs([](Prefs& prefs) -> Result<> {
        prefs.duskglass = false;
        return {};
    });
}

}  // namespace

Result<> finish_interrupted_install(App& app, const std::filesystem::path& game_dir) {
    auto hold = app.state().mod_files().hold(game_dir);
    auto finished = [&]() -> Result<bool> {
        TRY_VOID(finish_interrupted_uninstall(app, game_dir));
        TRY(const bool rolled_back, duskglass::finish_unfinished_rollback(game_dir));
        if (rolled_back) {
            app.log().write("finished the interrupted Duskglass rollback");
        }
        return duskglass::finish_unfinished_install(game_dir);
    }();
    TRY_VOID(hold.release());
    if (!finished) {
        app.log().write("cannot finish the interrupted Duskglass change: " +
                        finished.error().chain_text());
        return fail(finished.error());
    }
    if (*finished) {
        app.log().write("finished the interrupted Duskglass install");
    }
    return {};
}

}  // namespace morvathen
