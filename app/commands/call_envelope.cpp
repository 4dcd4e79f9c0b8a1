#include "app/commands/call_envelope.hpp"

namespace morvathen {

std::optional<Call> read_call(Json message) {
    if (!message.is_object()) {
        return std::nullopt;
    }
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) {
        return std::nullopt;
    }
    Call call{.cmd = cmd->get<std::string>(), .args = Json::object()};
    if (const auto args = message.find("args"); args != message.end()) {
        call.args = std::move(*args);
    }
    return call;
}

Json answer_envelope(const Reply& reply) {
    return reply ? Json{{"ok", *reply}} : Json{{"err", reply.error()}};
}

Json refusal_envelope(std::string_view message) {
    return Json{{"err", Error::message(std::string(message)).short_text()}};
}

}  // namespace morvathen
