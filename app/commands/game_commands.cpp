#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/platform/game_roots.hpp"
#include "app/platform/wine_builds.hpp"
#include "core/game_folder/game_search.hpp"

namespace morvathen {

namespace {

Result<Json> check_game(App&, const Args& args) {
    return write_record(check_picked_path(std::filesystem::path(args.text("path"))));
}

Result<Json> find_games(App& app, const Args&) {
    std::vector<std::filesystem::path> preferred;
    if (const auto game_dir = app.state().prefs().game_dir) {
        preferred.emplace_back(*game_dir);
    }
    return write_value(find_game_folders(platform::game_scan_roots(), preferred));
}

Result<Json> find_runners(App&, const Args&) {
    return write_value(platform::wine_builds());
}

}  // namespace

void add_game_commands(CommandTable& table) {
    table.add({"check_game",
               {{"path", ArgType::text}},
               Runs::task_blocking,
               ErrorForm::short_form,
               check_game});
    table.add({"find_games", {}, Runs::task_blocking, ErrorForm::short_form, find_games});
    table.add({"find_runners", {}, Runs::task_blocking, ErrorForm::short_form, find_runners});
}

}  // namespace morvathen
