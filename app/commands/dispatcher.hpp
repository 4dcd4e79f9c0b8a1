#pragma once

#include <functional>

#include "app/commands/command_table.hpp"
#include "app/commands/in_turn.hpp"

namespace morvathen {

// Runs calls by name: main commands through the shell's main-thread runner, one at a time;
// task commands on the pools; in-turn commands on the blocking pool, one at a time. Rejected calls
// answer at once without running any body.
class Dispatcher {
public:
    using MainRunner = std::function<void(std::function<void()>)>;
    using Done = std::function<void(Reply)>;

    Dispatcher(App& app, CommandTable table, MainRunner run_on_main);

    // `done` is called exactly once, on the thread that finished the call.
    void call(std::string_view name, Json args, Done done);

private:
    App& m_app;
    CommandTable m_table;
    MainRunner m_run_on_main;
    InTurn m_in_turn;
};

// Runs a command body and turns its failure, or an escaped exception, into the page's error
// text in the form the command's entry names. The only place that makes that text.
Reply run_guarded(const Command& command, App& app, const Args& args);

}  // namespace morvathen
