#include "app/app.hpp"
#include "app/commands/job.hpp"
#include "app/commands/registry.hpp"
#include "app/jobs/play.hpp"

namespace morvathen {

void add_play_commands(CommandTable& table) {
    table.add({"play",
               {{"launch", ArgType::boolean}},
               Runs::task,
               ErrorForm::full,
               [](App& app, const Args& args) -> Result<Json> {
                   const bool launch = args.boolean("launch");
                   return run_job(app, [&] { return play_preparation(app, launch); });
               }});
}

}  // namespace morvathen
