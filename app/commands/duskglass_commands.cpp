#include "app/app.hpp"
#include "app/commands/job.hpp"
#include "app/commands/registry.hpp"
#include "app/duskglass/rollback.hpp"
#include "app/duskglass/uninstall.hpp"
#include "app/jobs/play.hpp"

namespace morvathen {

namespace {

// The game folder for the commands that change the mod's files, or the page's error text.
std::expected<std::filesystem::path, std::string> mod_folder(App& app) {
    if (app.state().running.load()) {
        return std::unexpected(std::string("gameRunning|"));
    }
    const auto game_dir = app.state().prefs().game_dir;
    if (!game_dir) {
        return std::unexpected(std::string("noGame|"));
    }
    return std::filesystem::path(*game_dir);
}

Reply install_duskglass(App& app, const Args&) {
    if (auto saved = app.state().update_prefs([](Prefs& prefs) -> Result<> {
            prefs.duskglass = true;
            return {};
        });
        !saved) {
        return std::unexpected(saved.error().full_text());
    }
    return run_job(app, [&app] { return play_preparation(app, false); });
}

Reply uninstall_duskglass(App& app, const Args&) {
    const auto game_dir = mod_folder(app);
    if (!game_dir) {
        return std::unexpected(game_dir.error());
    }
    if (auto removed = duskglass::uninstall_files(*game_dir); !removed) {
        return std::unexpected(removed.error().full_text());
    }
    if (auto saved = app.state().update_prefs([](Prefs& prefs) -> Result<> {
            prefs.duskglass = false;
            return {};
        });
        !saved) {
        return std::unexpected(saved.error().full_text());
    }
    app.log().write("Duskglass uninstalled");
    return Json(nullptr);
}

Reply rollback_duskglass(App& app, const Args&) {
    const auto game_dir = mod_folder(app);
    if (!game_dir) {
        return std::unexpected(game_dir.error());
    }
    auto restored = duskglass::rollback_files(*game_dir);
    if (!restored) {
        return std::unexpected(restored.error().full_text());
    }
    const std::string version = duskglass::mod_version_text(*restored);
    app.log().write("rolled back to " + version);
    return Json(version);
}

}  // namespace

void add_duskglass_commands(CommandTable& table) {
    table.add({"install_duskglass", {}, Runs::task, install_duskglass});
    table.add({"uninstall_duskglass", {}, Runs::main, uninstall_duskglass});
    table.add({"rollback_duskglass", {}, Runs::main, rollback_duskglass});
}

}  // namespace morvathen
