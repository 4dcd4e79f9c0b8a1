#include "app/app.hpp"
#include "app/commands/registry.hpp"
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

Reply full_reply(Result<Json> outcome) {
    if (!outcome) {
        return std::unexpected(outcome.error().full_text());
    }
    return std::move(*outcome);
}

}  // namespace

void add_settings_commands(CommandTable& table) {
    table.add({"read_settings", {}, Runs::main, [](App& app, const Args&) -> Reply {
                   return full_reply(duskglass::read_settings(game_dir_of(app)));
               }});
    table.add({"write_settings",
               {{"values", ArgType::object}},
               Runs::main,
               [](App& app, const Args& args) -> Reply {
                   return full_reply(
                       duskglass::write_settings(game_dir_of(app), args.json("values")));
               }});
}

}  // namespace morvathen
