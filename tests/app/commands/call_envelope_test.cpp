// The {cmd, args} envelope that both shells read and answer through.
#include "app/commands/call_envelope.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

TEST(CallEnvelope, ReadsCommandAndArguments) {
    struct Case {
        const char* name;
        Json message;
        std::optional<std::string> cmd;
        Json args;
    };
    const std::vector<Case> cases = {
        {"command and arguments", Json{{"cmd", "status"}, {"args", {{"refresh", true}}}}, "status",
         Json{{"refresh", true}}},
        {"no arguments read as an empty object", Json{{"cmd", "pause"}}, "pause", Json::object()},
        {"null arguments stay null for the table to judge",
         Json{{"cmd", "pause"}, {"args", nullptr}}, "pause", nullptr},
        {"extra members ignored", Json{{"id", 4}, {"cmd", "news"}}, "news", Json::object()},
        {"no command", Json{{"args", Json::object()}}, std::nullopt, nullptr},
        {"command not a text", Json{{"cmd", 3}}, std::nullopt, nullptr},
        {"not an object", Json::array({"status"}), std::nullopt, nullptr},
        {"null", nullptr, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto call = read_call(c.message);
        ASSERT_EQ(call.has_value(), c.cmd.has_value());
        if (call) {
            EXPECT_EQ(call->cmd, *c.cmd);
            EXPECT_EQ(call->args, c.args);
        }
    }
}

TEST(CallEnvelope, AnswersOkOrErr) {
    EXPECT_EQ(dump_compact(answer_envelope(Json{{"a", 1}})), R"({"ok":{"a":1}})");
    EXPECT_EQ(dump_compact(answer_envelope(Json(nullptr))), R"({"ok":null})");
    EXPECT_EQ(dump_compact(answer_envelope(std::unexpected(std::string("noGame|")))),
              R"({"err":"noGame|"})");
    EXPECT_EQ(dump_compact(refusal_envelope("the call is not {cmd, args}")),
              R"({"err":"other|the call is not {cmd, args}"})");
}

}  // namespace
}  // namespace morvathen
