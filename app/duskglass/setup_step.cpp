#include "app/duskglass/mod_steps.hpp"

#include <algorithm>
#include <chrono>
#include <future>

#include "app/app.hpp"
#include "app/duskglass/setup_command.hpp"
#include "app/platform/game_command.hpp"
#include "core/basics/any_case_path.hpp"
#include "core/basics/progress.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/text_file.hpp"
#include "core/game_folder/game_check.hpp"
#include "core/plan/step_kind.hpp"

namespace morvathen {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t k_total = 1000;
constexpr auto k_tick = std::chrono::milliseconds(250);
constexpr double k_expected_seconds = 30.0;
constexpr double k_cap = 0.95;

std::uint64_t done_after(std::chrono::steady_clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double share = std::min(seconds / k_expected_seconds, 1.0) * k_cap;
    return static_cast<std::uint64_t>(share * static_cast<double>(k_total));
}

Error setup_failed(std::string why) {
    return Error::coded("setupFailed").context(std::move(why));
}

}  // namespace

Result<> run_setup_step(App& app, const fs::path& game_dir, std::uint32_t index,
                        std::uint32_t count) {
    const fs::path tool = duskglass::extraction_tool(game_dir);
    std::error_code error;
    if (!fs::exists(tool, error)) {
        return {};
    }
    const fs::path log = path_any_case(game_dir, "Duskglass/setup.log");
    TRY_VOID(duskglass::write_file_bytes(log, ""), "cannot create setup.log");

    auto game = platform::game_command(game_dir, app.state().prefs().start_with);
    if (!game) {
        return fail(setup_failed("cannot start lamp_extract.exe: " + game.error().chain_text()));
    }
    GameCommand command = duskglass::tool_command(std::move(*game), game_dir, {});
    // A Windows tool started through Wine reads Windows paths.
    const auto arguments =
        duskglass::setup_arguments(game_dir, detect_locale(game_dir).value_or("enUS"),
                                   duskglass::path_form_for(command, game_dir));
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    auto& processes = app.platform().processes;
    if (!processes) {
        return fail(setup_failed("cannot start lamp_extract.exe: no process facility"));
    }
    auto started = processes->start(platform::ProcessSpec{.program = command.program,
                                                          .arguments = command.arguments,
                                                          .environment = command.environment,
                                                          .working_folder = command.working_folder,
                                                          .output = log});
    if (!started) {
        return fail(setup_failed("cannot start lamp_extract.exe: " + started.error().chain_text()));
    }

    const auto emit = [&](std::uint64_t done) {
        app.events().emit(
            "progress", write_record(Progress{.step = std::string(step_kind_text(StepKind::setup)),
                                              .name = std::string(duskglass::k_mod_name),
                                              .done = done,
                                              .total = k_total,
                                              .speed = 0,
                                              .index = index,
                                              .count = count}));
    };
    const auto start = std::chrono::steady_clock::now();
    auto exit_code = std::async(std::launch::async, [&] { return (*started)->wait(); });
    while (exit_code.wait_for(k_tick) != std::future_status::ready) {
        emit(done_after(std::chrono::steady_clock::now() - start));
    }
    TRY(const int code, exit_code.get(), "cannot read the exit code of lamp_extract.exe");
    if (code != 0) {
        return fail(setup_failed("lamp_extract.exe ended with code " + std::to_string(code)));
    }
    emit(k_total);
    return {};
}

}  // namespace morvathen
