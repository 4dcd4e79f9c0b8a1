#include "app/commands/job.hpp"

#include "app/app.hpp"

namespace morvathen {

Result<Json> run_job(App& app, const std::function<Result<>()>& job) {
    auto& state = app.state();
    if (state.busy.exchange(true)) {
        return fail_direct("busy");
    }
    state.paused.store(false);

    Result<Json> reply = Json(nullptr);
    try {
        if (auto outcome = job(); !outcome) {
            const Error& error = outcome.error();
            if (error.outermost().message != "paused") {
                app.log().write("play failed: " + error.chain_text());
            }
            reply = std::unexpected(error);
        }
    } catch (const std::exception& error) {
        app.log().write(std::string("play failed: ") + error.what());
        reply = fail_message(error.what());
    }
    state.busy.store(false);
    return reply;
}

Result<Json> run_alone(App& app, const std::function<Result<Json>()>& command) {
    auto& state = app.state();
    if (state.busy.exchange(true)) {
        return fail_direct("busy");
    }
    auto reply = command();
    state.busy.store(false);
    return reply;
}

}  // namespace morvathen
