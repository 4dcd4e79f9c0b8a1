#include <filesystem>

#include "app/app.hpp"
#include "app/commands/registry.hpp"

namespace morvathen {

namespace {

Reply done_or_short(Result<> outcome) {
    if (!outcome) {
        return std::unexpected(outcome.error().short_text());
    }
    return Json(nullptr);
}

Reply open_url(App& app, const std::optional<std::string>& url) {
    // Only web pages: anything else could start a program through the desktop's handlers.
    if (!url || !url->starts_with("https://")) {
        return std::unexpected(std::string("other|"));
    }
    return done_or_short(app.platform().opener->open_url(*url));
}

Reply open_game(App& app) {
    const auto game_dir = app.state().prefs().game_dir;
    if (!game_dir) {
        return std::unexpected(std::string("noGame|"));
    }
    return done_or_short(app.platform().opener->open_folder(*game_dir));
}

Reply open_logs(App& app) {
    if (const auto game_dir = app.state().prefs().game_dir) {
        const auto mod_log = std::filesystem::path(*game_dir) / "MistShade.log";
        std::error_code error;
        if (std::filesystem::is_regular_file(mod_log, error)) {
            (void)app.platform().opener->show_file(mod_log);
        }
    }
    return done_or_short(app.platform().opener->open_folder(app.state().log_path().parent_path()));
}

Reply open(App& app, const Args& args) {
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
    return std::unexpected(std::string("other|"));
}

}  // namespace

void add_shell_commands(CommandTable& table) {
    table.add({"pause", {}, Runs::main, [](App& app, const Args&) -> Reply {
                   app.state().paused.store(true);
                   return Json(nullptr);
               }});
    table.add({"repair", {}, Runs::main, [](App& app, const Args&) -> Reply {
                   app.state().reinstall_requested.store(true);
                   return Json(nullptr);
               }});
    table.add(
        {"open", {{"what", ArgType::text}, {"url", ArgType::text_or_null}}, Runs::main, open});
}

}  // namespace morvathen
