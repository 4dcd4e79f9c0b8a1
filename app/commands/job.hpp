#pragma once

#include <functional>

#include "app/commands/command_table.hpp"
#include "core/basics/error.hpp"

namespace morvathen {

// Runs a long job (play, Duskglass install) under the busy flag: a second job meanwhile fails
// with "busy" at once. A failure is logged unless it was a pause.
Result<Json> run_job(App& app, const std::function<Result<>()>& job);

}  // namespace morvathen
