#include "app/commands/job.hpp"

#include "app/app.hpp"

namespace morvathen {

Reply run_job(App& app, const std::function<Result<>()>& job) {
    auto& state = app.state();
    if (state.busy.exchange(true)) {
        return std::unexpected(std::string("busy|"));
    }
    state.paused.store(false);

    Reply reply = Json(nullptr);
    try {
        if (auto outcome = job(); !outcome) {
            const Error& error = outcome.error();
            if (error.outermost().message != "paused") {
                app.log().write("play failed: " + error.chain_text());
            }
            reply = std::unexpected(error.full_text());
        }
    } catch (const std::exception& error) {
        app.log().write(std::string("play failed: ") + error.what());
        reply = std::unexpected(other_text(error.what()));
    }
    state.busy.store(false);
    return reply;
}

}  // namespace morvathen
