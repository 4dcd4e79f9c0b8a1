#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/jobs/site_refresh.hpp"
#include "app/snapshot.hpp"

namespace morvathen {

void add_status_commands(CommandTable& table) {
    table.add({"status",
               {{"refresh", ArgType::boolean}},
               Runs::task_blocking,
               ErrorForm::short_form,
               [](App& app, const Args& args) -> Result<Json> {
                   if (args.boolean("refresh")) {
                       refresh(app);
                   }
                   return snapshot_reply(app);
               }});
}

}  // namespace morvathen
