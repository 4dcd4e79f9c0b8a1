#pragma once

#include <functional>

#include "app/commands/command_table.hpp"
#include "core/basics/error.hpp"

namespace morvathen {

// Runs a long job (play, Duskglass install) under the busy flag: a second job meanwhile fails
// with "busy" at once. A failure is logged unless it was a pause.
Result<Json> run_job(App& app, const std::function<Result<>()>& job);

// Runs a short command that changes the mod's files (uninstall, rollback) under the same busy
// flag: it fails "busy" while a job runs, since it would take away or complete the job's staged
// install, and no job starts until it ends.
Result<Json> run_alone(App& app, const std::function<Result<Json>()>& command);

}  // namespace morvathen
