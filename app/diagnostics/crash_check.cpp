#include "app/diagnostics/crash_check.hpp"

#include <exception>

#include "app/app.hpp"
#include "app/diagnostics/reporter.hpp"
#include "app/diagnostics/stores.hpp"
#include "app/site/report_post.hpp"
#include "core/diagnostics/crash_examination.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_crashes_path = "/api/launcher/crashes";

std::int64_t now_seconds() {
    using namespace std::chrono;
    return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

// The error as the log shows it: the whole chain, and the detail of a coded record.
std::string log_text(const Error& error) {
    std::string text = error.chain_text();
    if (const auto* coded = error.first_coded(); coded && !coded->detail.empty()) {
        text += " (" + coded->detail + ")";
    }
    return text;
}

// Releases the flag however the check ends.
class CheckClaim {
public:
    explicit CheckClaim(std::atomic<bool>& flag) : m_flag(flag), m_owned(!flag.exchange(true)) {}
    ~CheckClaim() {
        if (m_owned) {
            m_flag.store(false);
        }
    }
    CheckClaim(const CheckClaim&) = delete;
    CheckClaim& operator=(const CheckClaim&) = delete;

    bool owned() const { return m_owned; }

private:
    std::atomic<bool>& m_flag;
    bool m_owned;
};

void upload(App& app, const Prefs& prefs, const LauncherFeed& feed,
            const std::filesystem::path& game_dir, const CrashReport& crash, CrashStore& store) {
    const Json body = crash_report_body(prefs, feed, current_reporter(game_dir), crash);
    const auto number =
        site::post_report(app.site(), k_crashes_path, body, site::ReportKind::crash);
    if (!number) {
        app.log().write("crash report " + crash.name + " not sent: " + log_text(number.error()));
        return;
    }
    app.log().write("crash report " + std::to_string(*number) + " sent (" + crash.name + ")");
    store[crash.name] = *number;
    // An unwritten store is written again with the next change.
    (void)save_crash_store(app.state(), store);
    app.events().emit("crash-sent", *number);
}

void check_crashes(App& app) {
    const Prefs prefs = app.state().prefs();
    if (!prefs.game_dir || !prefs.send_crashes) {
        return;
    }
    const std::filesystem::path game_dir = *prefs.game_dir;
    CrashStore store = load_crash_store(app.state());
    const auto candidates = crash_candidates(game_dir, now_seconds());
    prune_crash_store(store, candidates);
    (void)save_crash_store(app.state(), store);

    const LauncherFeed feed = app.state().site().feed;
    const auto realm_names = feed_realm_names(feed);
    for (const auto& candidate : unhandled_crashes(candidates, store)) {
        const auto examined = examine_crash(candidate, game_dir, app.site().host, realm_names);
        switch (examined.verdict) {
            case ExaminedCrash::Verdict::unreadable:
                break;
            case ExaminedCrash::Verdict::not_ours:
                store[candidate.name] = 0;
                (void)save_crash_store(app.state(), store);
                break;
            case ExaminedCrash::Verdict::ours:
                upload(app, prefs, feed, game_dir, examined.report, store);
                break;
        }
    }
}

}  // namespace

void run_crash_check(App& app) {
    const CheckClaim claim(app.state().crash_check_running);
    if (!claim.owned()) {
        return;
    }
    // A background task has no caller to answer; nothing in it may stop the launcher.
    try {
        check_crashes(app);
    } catch (const std::exception& error) {
        app.log().write(std::string("crash check failed: ") + error.what());
    }
}

void start_crash_check(App& app, std::chrono::seconds delay) {
    app.pools().post_task_after(delay, [&app] { run_crash_check(app); });
}

}  // namespace morvathen
