#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/error.hpp"
#include "core/basics/json.hpp"

namespace morvathen {

class App;

// A command's answer as the page receives it: a JSON value, or the error text "code|detail".
using Reply = std::expected<Json, std::string>;

// Which of an error's two texts the page receives when the command fails: the full one (the
// first coded record, "locked", or the whole chain) or the short one (the outermost message).
enum class ErrorForm { full, short_form };

enum class Runs {
    main,           // synchronously on the main thread, one at a time: bodies that never wait
    task,           // on the task pool
    task_blocking,  // on the blocking pool: its body is file work
    // On the blocking pool, one at a time in arrival order: short commands that touch files or
    // the desktop. They keep the turns they took on the main thread, off the window's thread.
    in_turn,
};

enum class ArgType { boolean, text, text_or_null, u32, object, any };

struct ArgSpec {
    std::string name;
    ArgType type;
};

// The arguments of one call, already checked against the command's ArgSpecs.
class Args {
public:
    explicit Args(const Json& object) : m_object(object) {}
    bool boolean(std::string_view name) const { return m_object.at(name).get<bool>(); }
    std::string text(std::string_view name) const { return m_object.at(name).get<std::string>(); }
    std::optional<std::string> text_or_null(std::string_view name) const;
    std::uint32_t u32(std::string_view name) const {
        return m_object.at(name).get<std::uint32_t>();
    }
    const Json& json(std::string_view name) const { return m_object.at(name); }

private:
    const Json& m_object;
};

// A command's body: it answers a value or fails; the dispatcher turns the failure into text.
using Handler = std::function<Result<Json>(App&, const Args&)>;

struct Command {
    std::string name;
    std::vector<ArgSpec> args;
    Runs runs;
    ErrorForm errors;
    Handler handler;
};

// The commands the page can call, by name.
class CommandTable {
public:
    void add(Command command);
    const Command* find(std::string_view name) const;
    // Checks a call before any body runs; the error is the shell's own message.
    std::expected<const Command*, std::string> resolve(std::string_view name,
                                                       const Json& args) const;
    const std::vector<Command>& commands() const { return m_commands; }

private:
    std::vector<Command> m_commands;
};

// Every command of the launcher.
CommandTable make_command_table();

}  // namespace morvathen
