#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/platform/files.hpp"
#include "core/duskglass/settings_record.hpp"

namespace morvathen {

namespace {

std::optional<std::filesystem::path> game_dir_of(App& app) {
    const auto game_dir = app.state().prefs().game_dir;
    if (!game_dir) {
        return std::nullopt;
    }
    return std::filesystem::path(*game_dir);
}

}  // namespace

void add_mod_settings_commands(CommandTable& table) {
    table.add({"read_settings",
               {},
               Runs::in_turn,
               ErrorForm::full,
               [](App& app, const Args&) -> Result<Json> {
                   return duskglass::read_settings(game_dir_of(app));
               }});
    table.add({"write_settings",
               {{"values", ArgType::object}},
               Runs::in_turn,
               ErrorForm::full,
               [](App& app, const Args& args) -> Result<Json> {
                   return duskglass::write_settings(game_dir_of(app), args.json("values"),
                                                    [&app](const std::filesystem::path& game_dir,
                                                           const duskglass::SettingPairs& pairs) {
                                                        return app.state().mod_files().set_values(
                                                            game_dir, pairs);
                                                    });
               }});
}

}  // namespace morvathen
