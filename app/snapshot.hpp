#pragma once

#include "app/commands/command_table.hpp"
#include "core/basics/error.hpp"
#include "core/basics/json.hpp"

namespace morvathen {

class App;

// The one self-contained picture of the launcher that the page draws.
Result<Json> build_snapshot(App& app);
// The snapshot as a command's answer; a failure to build it keeps only its outermost message.
Result<Json> snapshot_reply(App& app);

}  // namespace morvathen
