#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/commands/command_table.hpp"
#include "core/basics/json.hpp"

namespace morvathen {

// A call as the page sends it to either shell: `{cmd, args}`.
struct Call {
    std::string cmd;
    Json args;  // an empty object when the call has none
};

// The call in a message, or nothing when it is not an object with a text `cmd`.
std::optional<Call> read_call(Json message);

// The answer as the page receives it: `{"ok": value}` or `{"err": "code|detail"}`.
Json answer_envelope(const Reply& reply);

// A shell's refusal of a message that reached no command, in the answer's form.
Json refusal_envelope(std::string_view message);

}  // namespace morvathen
