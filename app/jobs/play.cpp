#include "app/jobs/play.hpp"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/account/play_ticket.hpp"
#include "app/app.hpp"
#include "app/duskglass/mod_steps.hpp"
#include "app/jobs/download_steps.hpp"
#include "app/jobs/game_watcher.hpp"
#include "app/jobs/hand_offs.hpp"
#include "app/jobs/moves_made.hpp"
#include "app/jobs/site_refresh.hpp"
#include "app/plan/current_plan.hpp"
#include "app/platform/file_identity.hpp"
#include "app/platform/files.hpp"
#include "app/platform/game_command.hpp"
#include "app/platform/process_control.hpp"
#include "app/platform/write_in_place.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/progress.hpp"
#include "core/basics/text.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/sync_switches.hpp"
#include "core/game_folder/game_check.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/game_folder/large_address.hpp"
#include "core/game_folder/realm_files.hpp"
#include "core/game_folder/write_probe.hpp"
#include "core/plan/patch_moves.hpp"
#include "core/plan/realms.hpp"

namespace morvathen {

namespace {

namespace fs = std::filesystem;

// What one run of the plan needs besides the step itself.
struct StepRun {
    App& app;
    const fs::path& game;
    const Prefs& prefs;
    const SiteData& site;
    const Plan& plan;
    const GameCheck& check;
    std::uint32_t index;
    std::uint32_t count;
    const MoveFile& move;
};

void emit_progress(App& app, Progress progress) {
    app.events().emit("progress", write_record(progress));
}

// Runs one step that is not a download; answers whether the client's cache must be emptied
// afterwards.
Result<bool> run_step(const StepRun& run, const PlanStep& step) {
    switch (step.kind) {
        case StepKind::patch_aside:
        case StepKind::patch_back:
        case StepKind::file_aside:
        case StepKind::file_back: {
            const auto ends = move_ends(run.game, step);
            const auto before = ends ? platform::file_identity(ends->first) : std::nullopt;
            TRY_VOID(run_move(run.game, step, run.move));
            // The moved file's digest goes with it, so that the next status need not read it.
            if (before) {
                run.app.state().digests().carry(ends->first, *before, ends->second);
            }
            return changes_archives(step);
        }
        case StepKind::realmlist:
            TRY_VOID(write_realm_files(run.game, run.check.locale.value_or(""),
                                       run.site.feed.realmlist, run.plan.realm.name,
                                       platform::replace_file_durably));
            return true;
        case StepKind::setup:
            TRY_VOID(run_setup_step(run.app, run.game, run.index, run.count));
            return false;
        case StepKind::patch:
        case StepKind::file:
        case StepKind::duskglass:
            break;
    }
    return fail_message("not a step to run in place: " + std::string(step_kind_text(step.kind)));
}

// Empties the cache once per cache key; a realm without a stamp has its cache emptied at
// every start.
Result<> clear_cache_for_key(App& app, const fs::path& game, const RealmDef& realm) {
    const auto key = cache_key(realm);
    Prefs prefs = app.state().prefs();
    if (key && prefs.cache_cleared_for == key) {
        return {};
    }
    // Without a key a stale value must not survive: it would spare the cache at a later start.
    if (clear_cache(game) && prefs.cache_cleared_for != key) {
        TRY_VOID(app.state().update_prefs([&](Prefs& record) -> Result<> {
            record.cache_cleared_for = key;
            return {};
        }));
    }
    return {};
}

void set_large_address_flag(App& app, const fs::path& game) {
    const auto outcome = make_large_address_aware(game_program(game), platform::write_in_place);
    if (const auto line = large_address_log_line(outcome)) {
        app.log().write(*line);
    }
}

// How long the game must have been up, its runner still going, to count as started: a game
// that dies at once, before its window shows, is the play's failure rather than a crash.
constexpr auto k_game_settle = std::chrono::seconds(3);
constexpr auto k_watch_tick = std::chrono::milliseconds(200);
constexpr std::size_t k_runner_message_limit = 400;

// The end of the runner process, set by the thread that waits for it.
struct RunnerEnd {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<int> code;
};

// The last lines of what the runner printed, the part that says why it stopped.
std::string runner_message(const fs::path& output, int code) {
    std::string text = output.empty() ? "" : read_whole_file(output).value_or("");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    if (text.size() > k_runner_message_limit) {
        text = text.substr(text.size() - k_runner_message_limit);
        text = text.substr(std::min(text.size(), text.find('\n') + 1));
    }
    if (text.empty()) {
        return "it ended with code " + std::to_string(code);
    }
    return text;
}

// Watches the runner until the game is up or the runner ends, however long that takes (a first
// start in a prefix that Wine sets up or updates takes a minute or more). A runner that ends
// with an error before the game is up fails the play with what it said last, whenever that
// happens: "runnerFailed" when the game never showed, "gameDied" when it showed and went. One
// that ends with success has handed the game to a process of its own.
// `first_seen` is called once, when the game first shows.
Result<AppState::GameStart> watch_runner(App& app, RunnerEnd& end, const fs::path& output,
                                         const std::function<void()>& first_seen) {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> up_since;
    bool seen = false;
    std::unique_lock lock(end.mutex);
    while (true) {
        const std::optional<int> code = end.code;
        lock.unlock();
        const bool game_up = game_process_running(app);
        if (game_up && !seen) {
            first_seen();
        }
        seen = seen || game_up;
        if (!game_up) {
            up_since.reset();
        } else if (!up_since) {
            up_since = Clock::now();
        }
        if (code) {
            if (game_up || (*code == 0 && seen)) {
                return AppState::GameStart::seen;
            }
            if (*code == 0) {
                return AppState::GameStart::handed_on;
            }
            std::string said = runner_message(output, *code);
            if (seen) {
                return fail(Error::message("the game ended as it started: " + said)
                                .coded_context("gameDied", std::move(said)));
            }
            return fail(Error::message("the program that starts the game failed: " + said)
                            .coded_context("runnerFailed", std::move(said)));
        }
        if (up_since && Clock::now() - *up_since >= k_game_settle) {
            return AppState::GameStart::seen;
        }
        if (app.stopping()) {
            return fail_message("the launcher ended while the game was starting");
        }
        lock.lock();
        end.changed.wait_for(lock, k_watch_tick, [&] { return end.code.has_value(); });
    }
}

Result<> start_game(App& app, const fs::path& game, const Prefs& prefs, const RealmDef& realm) {
    // Before the ticket: a runner that cannot start the game must not spend it.
    TRY(GameCommand command, platform::game_command(game, prefs.start_with));
    TRY_VOID(platform::check_runner_runs_game(command, game));
    TRY_VOID(clear_cache_for_key(app, game, realm));
    TRY(const PlayTicket ticket, prepare_play_ticket(app, game));
    set_large_address_flag(app, game);

    if (ticket.autologin) {
        command.environment.emplace_back(std::string(k_autologin_variable), *ticket.autologin);
    }
    // What the runner prints (Wine's messages) goes beside the launcher's log.
    const fs::path& log = app.state().log_path();
    const fs::path output = log.empty() ? fs::path() : log.parent_path() / "runner.log";
    TRY(auto process,
        app.platform().processes->start(
            {.program = command.program,
             .arguments = command.arguments,
             .environment = command.environment,
             .working_folder = command.working_folder,
             .output = output.empty() ? std::nullopt : std::optional(output)}),
        coded("cannotStart"));
    const std::uint64_t pid = process->id();
    // The runner's own thread waits for it, so that its process is reaped.
    auto end = std::make_shared<RunnerEnd>();
    std::thread([process = std::move(process), end]() mutable {
        const auto code = process->wait();
        std::lock_guard lock(end->mutex);
        end->code = code ? *code : -1;
        end->changed.notify_all();
    }).detach();
    // The typing waits for the game's window from the moment the game shows (a prefix being
    // set up first would use up its time), or from the runner's end when it handed the game on.
    // The shells wait for the typing before they exit, not for the game.
    bool typing = false;
    const auto hand_ticket = [&] {
        if (!ticket.to_type || std::exchange(typing, true)) {
            return;
        }
        std::thread([&app, pid, ticket, hand_off = hand_offs().begin()]() mutable {
            hand_ticket_to_game(app, pid, ticket);
            hand_off.reset();
        }).detach();
    };
    TRY(const auto how, watch_runner(app, *end, output, hand_ticket));
    hand_ticket();

    app.state().set_last_game_start(std::chrono::system_clock::now(), how);
    app.log().write("game started");
    // The watcher may have seen the game already: only the one that changes the state says so.
    if (!app.state().running.exchange(true)) {
        app.events().emit("game", true);
    }
    return {};
}

// The play once its game folder checked out: the plan, the steps, the start.
Result<> prepare_and_start(App& app, bool launch, const Prefs& prefs, const fs::path& game,
                           const GameCheck& check) {
    // The plan reads the mod's installed version: a half-moved install would hide its step. One
    // that cannot be completed (logged, its journal kept for the next try) stops only a play
    // that wants the mod: without it the game needs none of the mod's files.
    if (auto finished = finish_interrupted_install(app, game); !finished && prefs.duskglass) {
        return fail(std::move(finished.error()));
    }
    const SiteData site = app.state().site();
    const Plan plan = current_plan(prefs, site, app.site(), check,
                                   app.state().reinstall_requested.load(), &app.state().digests());
    for (const auto& line : plan.ignored) {
        app.log().write(line);
    }
    const auto count = static_cast<std::uint32_t>(plan.steps.size());
    if (count > 0 && app.state().running.load()) {
        if (launch) {
            return fail_coded("gameRunning");
        }
        return {};
    }

    // Every download first, then the steps in the plan's order: a download that fails leaves
    // the game folder as it was (a realm switch keeps the old realm's archives in Data), and so
    // does one that cannot be put in place, by moving back what the steps before it moved. The
    // progress counts the steps in the order they run.
    std::uint32_t position = 0;
    MovesMade moves(app);
    const auto begin_step = [&](const PlanStep& step) {
        const std::string kind(step_kind_text(step.kind));
        app.log().write("step " + kind + " " + step.name);
        emit_progress(app, {kind, step.name, 0, step.size, 0, position, count});
        return StepRun{app, game, prefs, site, plan, check, position++, count, moves.mover()};
    };
    std::vector<std::optional<Fetched>> fetched(count);
    std::optional<FetchedMod> mod_package;
    for (std::uint32_t index = 0; index < count; ++index) {
        const PlanStep& step = plan.steps[index];
        if (step.kind == StepKind::duskglass) {
            const StepRun run = begin_step(step);
            TRY(mod_package,
                fetch_duskglass_package(app, game, run.index, run.count, prefs.download_limit));
        } else if (is_download_step(step)) {
            const StepRun run = begin_step(step);
            TRY(fetched[index], fetch_step(app, game, prefs, site, step, {run.index, run.count}));
        }
    }
    bool cache_dirty = false;
    bool first_install = false;
    for (std::uint32_t index = 0; index < count; ++index) {
        const PlanStep& step = plan.steps[index];
        if (fetched[index]) {
            if (auto placed = place_fetched(app, step, *fetched[index], moves.mover()); !placed) {
                moves.move_back();
                return placed;
            }
            cache_dirty = cache_dirty || changes_archives(step);
            continue;
        }
        if (step.kind == StepKind::duskglass && mod_package) {
            TRY(first_install, install_duskglass_package(app, game, *mod_package));
            continue;
        }
        TRY(const bool dirties_cache, run_step(begin_step(step), step));
        cache_dirty = cache_dirty || dirties_cache;
    }
    if (cache_dirty) {
        clear_cache(game);
    }
    if (site.manifest && !site.manifest->empty()) {
        tidy_work_folder(game, site.manifest, &app.state().digests());
    }
    auto hold = app.state().mod_files().hold(game);
    TRY_VOID(duskglass::write_switches_after_sync(
        game, app.state().prefs(),
        first_install ? duskglass::FirstInstall::yes : duskglass::FirstInstall::no,
        // Only the member the step changes, so that a save in between keeps its own.
        [&app](const Prefs& changed) {
            return app.state().update_prefs([&](Prefs& record) -> Result<> {
                record.pending_preset = changed.pending_preset;
                return {};
            });
        },
        platform::replace_file_durably));
    TRY_VOID(hold.release());

    emit_progress(app, {"done", "", 1, 1, 0, count, count});
    if (!launch) {
        return {};
    }
    emit_progress(app, {"launch", "", 0, 0, 0, count, count});
    return start_game(app, game, app.state().prefs(), plan.realm);
}

}  // namespace

Result<> play_preparation(App& app, bool launch) {
    refresh(app);
    const Prefs prefs = app.state().prefs();
    if (!prefs.game_dir) {
        return fail_coded("noGame");
    }
    const fs::path game = *prefs.game_dir;
    const GameCheck check = check_game_folder(game);
    if (!check.ok) {
        return fail_coded("notGame", *prefs.game_dir);
    }
    auto prepared = prepare_and_start(app, launch, prefs, game, check);
    // A failure without words of its own in a folder that refuses writes (read-only, another
    // owner's) is that folder's: say so, rather than show the system's bare message.
    if (!prepared && !prepared.error().first_coded() && !can_write_in_game_folder(game)) {
        return fail(std::move(prepared.error()).coded_context("folderReadOnly", *prefs.game_dir));
    }
    return prepared;
}

}  // namespace morvathen
