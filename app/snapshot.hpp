#pragma once

#include "app/commands/command_table.hpp"
#include "core/error.hpp"
#include "core/json.hpp"

namespace morvathen {

class App;

// The one self-contained picture of the launcher that the page draws.
Result<Json> build_snapshot(App& app);
// The snapshot as a command's answer ("other|" and the message when it cannot be built).
Reply snapshot_reply(App& app);

}  // namespace morvathen
