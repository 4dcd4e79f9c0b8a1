#pragma once

#include <functional>

#include "app/commands/command_table.hpp"
#include "core/error.hpp"

namespace morvathen {

// Runs a long job (play, Duskglass install) under the busy flag: a second job meanwhile answers
// "busy|" at once. A failure answers its full error text and is logged unless it was a pause.
Reply run_job(App& app, const std::function<Result<>()>& job);

}  // namespace morvathen
