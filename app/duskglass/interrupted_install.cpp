#include "app/app.hpp"
#include "app/duskglass/mod_steps.hpp"
#include "app/duskglass/staged_install.hpp"

namespace morvathen {

Result<> finish_interrupted_install(App& app, const std::filesystem::path& game_dir) {
    auto hold = app.state().mod_files().hold(game_dir);
    const auto finished = duskglass::finish_unfinished_install(game_dir);
    TRY_VOID(hold.release());
    if (!finished) {
        app.log().write("cannot finish the interrupted Duskglass install: " +
                        finished.error().chain_text());
        return fail(finished.error());
    }
    if (*finished) {
        app.log().write("finished the interrupted Duskglass install");
    }
    return {};
}

}  // namespace morvathen
