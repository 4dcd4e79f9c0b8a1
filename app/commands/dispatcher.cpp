#include "app/commands/dispatcher.hpp"

#include "app/app.hpp"

namespace morvathen {

namespace {

Result<Json> run_body(const Handler& handler, App& app, const Args& args) {
    try {
        return handler(app, args);
    } catch (const std::exception& error) {
        return fail_message(error.what());
    } catch (...) {
        return fail_message("the task failed");
    }
}

}  // namespace

Reply run_guarded(const Command& command, App& app, const Args& args) {
    auto outcome = run_body(command.handler, app, args);
    if (!outcome) {
        const Error& error = outcome.error();
        return std::unexpected(command.errors == ErrorForm::full ? error.full_text()
                                                                 : error.short_text());
    }
    return std::move(*outcome);
}

Dispatcher::Dispatcher(App& app, CommandTable table, MainRunner run_on_main)
    : m_app(app),
      m_table(std::move(table)),
      m_run_on_main(std::move(run_on_main)),
      m_in_turn(
          [&app](std::function<void()> work) { app.pools().post_blocking(std::move(work)); }) {}

void Dispatcher::call(std::string_view name, Json args, Done done) {
    auto resolved = m_table.resolve(name, args);
    if (!resolved) {
        done(std::unexpected(std::move(resolved.error())));
        return;
    }
    const Command& command = **resolved;
    auto work = [this, &command, args = std::move(args), done = std::move(done)]() mutable {
        done(run_guarded(command, m_app, Args(args)));
    };
    switch (command.runs) {
        case Runs::main:
            m_run_on_main(std::move(work));
            break;
        case Runs::task:
            m_app.pools().post_task(std::move(work));
            break;
        case Runs::task_blocking:
            m_app.pools().post_blocking(std::move(work));
            break;
        case Runs::in_turn:
            m_in_turn.run(std::move(work));
            break;
    }
}

}  // namespace morvathen
