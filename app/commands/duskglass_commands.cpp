#include "app/app.hpp"
#include "app/commands/job.hpp"
#include "app/commands/registry.hpp"
#include "app/duskglass/rollback.hpp"
#include "app/duskglass/uninstall.hpp"
#include "app/jobs/play.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/mod_paths.hpp"

namespace morvathen {

namespace {

// The mod's files cannot change under a running client: every command that changes them
// refuses at once, the install too (its job would otherwise answer success with nothing done).
Result<> game_not_running(App& app) {
    if (app.state().running.load()) {
        return fail_direct("gameRunning");
    }
    return {};
}

// The game folder for the commands that change the mod's files.
Result<std::filesystem::path> mod_folder(App& app) {
    TRY_VOID(game_not_running(app));
    const auto game_dir = app.state().prefs().game_dir;
    if (!game_dir) {
        return fail_direct("noGame");
    }
    return std::filesystem::path(*game_dir);
}

// Without a release to install (the site silent, or publishing none) the job changes nothing:
// with no mod in the folder that is a failure, not a success.
Result<> mod_in_place(App& app) {
    const auto game_dir = app.state().prefs().game_dir;
    if (!game_dir || duskglass::installed_version(*game_dir)) {
        return {};
    }
    if (!app.state().site().online) {
        return fail_coded("offline");
    }
    return fail_coded("notPublished", std::string(duskglass::k_mod_name));
}

Result<Json> install_duskglass(App& app, const Args&) {
    TRY_VOID(game_not_running(app));
    if (auto saved = app.state().update_prefs([](Prefs& prefs) -> Result<> {
            prefs.duskglass = true;
            return {};
        });
        !saved) {
        return std::unexpected(std::move(saved.error()));
    }
    return run_job(app, [&app]() -> Result<> {
        TRY_VOID(play_preparation(app, false));
        return mod_in_place(app);
    });
}

Result<Json> uninstall(App& app, const std::filesystem::path& game_dir) {
    if (auto removed = duskglass::uninstall_files(game_dir); !removed) {
        return std::unexpected(std::move(removed.error()));
    }
    if (auto saved = app.state().update_prefs([](Prefs& prefs) -> Result<> {
            prefs.duskglass = false;
            return {};
        });
        !saved) {
        return std::unexpected(std::move(saved.error()));
    }
    app.log().write("Duskglass uninstalled");
    return Json(nullptr);
}

Result<Json> rollback(App& app, const std::filesystem::path& game_dir) {
    auto restored = duskglass::rollback_files(game_dir);
    if (!restored) {
        return std::unexpected(std::move(restored.error()));
    }
    const std::string version = duskglass::mod_version_text(*restored);
    app.log().write("rolled back to " + version);
    return Json(version);
}

Result<Json> uninstall_duskglass(App& app, const Args&) {
    TRY(const auto game_dir, mod_folder(app));
    return run_alone(app, [&] { return uninstall(app, game_dir); });
}

Result<Json> rollback_duskglass(App& app, const Args&) {
    TRY(const auto game_dir, mod_folder(app));
    return run_alone(app, [&] { return rollback(app, game_dir); });
}

}  // namespace

void add_duskglass_commands(CommandTable& table) {
    table.add({"install_duskglass", {}, Runs::task, ErrorForm::full, install_duskglass});
    table.add({"uninstall_duskglass", {}, Runs::in_turn, ErrorForm::full, uninstall_duskglass});
    table.add({"rollback_duskglass", {}, Runs::in_turn, ErrorForm::full, rollback_duskglass});
}

}  // namespace morvathen
