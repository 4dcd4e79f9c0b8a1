#include "app/duskglass/mod_steps.hpp"

#include "app/app.hpp"
#include "app/downloads/download_hooks.hpp"
#include "app/duskglass/install.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/sync_switches.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/plan/step_kind.hpp"

namespace morvathen {

namespace fs = std::filesystem;

Result<FetchedMod> fetch_duskglass_package(App& app, const fs::path& game_dir, std::uint32_t index,
                                           std::uint32_t count, std::uint64_t limit) {
    const std::optional<DuskglassFeed> release = app.state().site().duskglass;
    if (!release) {
        return fail_coded("notPublished", std::string(duskglass::k_mod_name));
    }
    // The version text names the package file: one that could point elsewhere is refused.
    if (release->version.find_first_of("/\\:") != std::string::npos) {
        return fail_coded("badPackage", release->version);
    }
    const fs::path package = download_folder(game_dir) / ("Duskglass-" + release->version + ".zip");
    TRY_VOID(download(app.site(),
                      DownloadJob{.url = release->url,
                                  .destination = package,
                                  .size = release->size,
                                  .sha256 = release->sha256,
                                  .step = std::string(step_kind_text(StepKind::duskglass)),
                                  .name = std::string(duskglass::k_mod_name),
                                  .index = index,
                                  .count = count,
                                  .limit = limit},
                      download_hooks(app)));
    return FetchedMod{
        package, duskglass::parse_mod_version(release->version).value_or(duskglass::ModVersion{})};
}

Result<bool> install_duskglass_package(App& app, const fs::path& game_dir,
                                       const FetchedMod& fetched) {
    // The player's settings written meanwhile are set once the install has committed.
    auto hold = app.state().mod_files().hold(game_dir);
    const Prefs prefs = app.state().prefs();
    auto installed = duskglass::install_package(
        game_dir, fetched.package, fetched.version, app.state().install_probe,
        {.values = duskglass::switch_values(prefs), .first_install_preset = prefs.pending_preset});
    auto released = hold.release();
    TRY(const bool first_install, std::move(installed));
    TRY_VOID(std::move(released));

    std::error_code ignored;
    fs::remove(fetched.package, ignored);
    fs::remove(game_dir / duskglass::k_hold_file, ignored);
    app.state().reinstall_requested.store(false);
    return first_install;
}

}  // namespace morvathen
