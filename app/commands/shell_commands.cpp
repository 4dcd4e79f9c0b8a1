#include <filesystem>

#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "core/basics/any_case_path.hpp"

namespace morvathen {

namespace {

Result<Json> done_or_fail(Result<> outcome) {
    TRY_VOID(std::move(outcome));
    return Json(nullptr);
}

Result<Json> open_url(App& app, const std::optional<std::string>& url) {
    // Only web pages: anything else could start a program through the desktop's handlers.
    if (!url || !url->starts_with("https://")) {
        return fail_message("");
    }
    return done_or_fail(app.platform().opener->open_url(*url));
}

Result<Json> open_game(App& app) {
    const auto game_dir = app.state().prefs().game_dir;
    if (!game_dir) {
        return fail_direct("noGame");
    }
    return done_or_fail(app.platform().opener->open_folder(*game_dir));
}

Result<Json> open_logs(App& app) {
    if (const auto game_dir = app.state().prefs().game_dir) {
        const auto mod_log = path_any_case(*game_dir, "MistShade.log");
        std::error_code error;
        if (std::filesystem::is_regular_file(mod_log, error)) {
            (void)app.platform().opener->show_file(mod_log);
        }
    }
    return done_or_fail(app.platform().opener->open_folder(app.state().log_path().parent_path()));
}

Result<Json> open(App& app, const Args& args) {
    const auto what = args.text("what");
    if (what == "url") {
        return open_url(app, args.text_or_null("url"));
    }
    if (what == "game") {
        return open_game(app);
    }
    if (what == "logs") {
        return open_logs(app);
    }
    return fail_message("");
}

}  // namespace

void add_shell_commands(CommandTable& table) {
    table.add(
        {"pause", {}, Runs::main, ErrorForm::short_form, [](App& app, const Args&) -> Result<Json> {
             app.state().paused.store(true);
             return Json(nullptr);
         }});
    table.add({"repair",
               {},
               Runs::main,
               ErrorForm::short_form,
               [](App& app, const Args&) -> Result<Json> {
                   app.state().reinstall_requested.store(true);
                   // The play that follows reads every archive and managed file again.
                   app.state().digests().forget_all();
                   return Json(nullptr);
               }});
    // The desktop's handlers read the folder and may ask other programs over D-Bus.
    table.add({"open",
               {{"what", ArgType::text}, {"url", ArgType::text_or_null}},
               Runs::in_turn,
               ErrorForm::short_form,
               open});
}

}  // namespace morvathen
