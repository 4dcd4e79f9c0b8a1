#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/updater/updater.hpp"
#include "core/basics/progress.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_stable_endpoint = "/patches/launcher/update.json";
constexpr std::string_view k_test_endpoint = "/patches/launcher/update-test.json";

std::string update_endpoint(App& app) {
    const bool test_channel = app.state().prefs().channel == "test";
    return app.site().base + std::string(test_channel ? k_test_endpoint : k_stable_endpoint);
}

// Runs under the busy flag that the play job takes too, and releases it however it ends.
Result<> install_update(App& app, Updater& updater, const update::LauncherUpdate& update) {
    app.log().write("launcher update to " + update.version);
    std::uint64_t done = 0;
    try {
        return updater.download_and_install(
            update, [&](std::uint64_t received, std::uint64_t total) {
                done += received;
                app.events().emit("progress", write_record(Progress{.step = "launcher",
                                                                    .name = update.version,
                                                                    .done = done,
                                                                    .total = total,
                                                                    .speed = 0,
                                                                    .index = 0,
                                                                    .count = 1}));
            });
    } catch (const std::exception& error) {
        return fail_message(error.what());
    }
}

Result<Json> launcher_update(App& app, const Args& args) {
    Updater* updater = app.updater();
    if (updater == nullptr) {
        return fail_message("this launcher cannot update itself");
    }
    TRY(auto found, updater->check(update_endpoint(app)));
    if (!found) {
        return Json(nullptr);
    }
    const update::LauncherUpdate update = std::move(*found);
    if (!args.boolean("install")) {
        return Json(update.version);
    }

    auto& state = app.state();
    if (state.busy.exchange(true)) {
        return fail_direct("busy");
    }
    auto installed = install_update(app, *updater, update);
    state.busy.store(false);
    TRY_VOID(std::move(installed));
    return Json(update.version);
}

}  // namespace

void add_update_commands(CommandTable& table) {
    table.add({"launcher_update",
               {{"install", ArgType::boolean}},
               Runs::task,
               ErrorForm::short_form,
               launcher_update});
}

}  // namespace morvathen
