#include <chrono>

#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/diagnostics/reporter.hpp"
#include "app/diagnostics/stores.hpp"
#include "app/platform/local_time.hpp"
#include "app/site/report_post.hpp"
#include "core/diagnostics/attachments.hpp"
#include "core/diagnostics/report_bodies.hpp"
#include "core/diagnostics/screenshot_match.hpp"
#include "core/diagnostics/spots.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_reports_path = "/api/launcher/reports";

std::uint64_t now_seconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        floor<seconds>(system_clock::now()).time_since_epoch().count());
}

// Everything the body needs from the game folder; none when the spot is gone.
std::optional<SpotReport> gather_report(const std::filesystem::path& game_dir, std::uint32_t number,
                                        const std::string& saved, const std::string& message,
                                        bool with_screenshot) {
    auto spot = find_spot(game_dir, number, saved);
    if (!spot) {
        return std::nullopt;
    }
    SpotReport report;
    if (with_screenshot) {
        if (const auto picture =
                find_screenshot(game_dir, spot->saved, platform::local_time_instants)) {
            report.screenshot_base64 =
                read_base64_attachment(*picture, k_screenshot_attachment_limit);
        }
    }
    report.settings = read_spot_settings(game_dir, spot->settings_file);
    report.message = message;
    report.spot = std::move(*spot);
    return report;
}

Result<Json> send_report(App& app, const Args& args) {
    const Prefs prefs = app.state().prefs();
    if (!prefs.game_dir) {
        return fail_direct("noGame");
    }
    const std::filesystem::path game_dir = *prefs.game_dir;
    const std::uint32_t number = args.u32("number");
    const std::string saved = args.text("saved");
    const std::string message = args.text("message");
    const bool with_screenshot = args.boolean("screenshot");

    auto report = app.pools().blocking(
        [&] { return gather_report(game_dir, number, saved, message, with_screenshot); });
    if (!report) {
        return fail_message("");
    }
    const Json body =
        spot_report_body(prefs, app.state().site().feed, current_reporter(game_dir), *report);
    TRY(const auto id,
        site::post_report(app.site(), k_reports_path, body, site::ReportKind::problem));

    app.pools().blocking([&] {
        // The report reached the site; a store that cannot be written only loses the mark.
        (void)update_sent_reports(app.state(), [&](SentReports& sent) {
            sent[spot_key(number, saved)] = SentReport{.id = id, .sent_at = now_seconds()};
        });
    });
    app.log().write("report " + std::to_string(id) + " sent (spot " + std::to_string(number) + ")");
    return id;
}

}  // namespace

void add_report_commands(CommandTable& table) {
    table.add({"send_report",
               {{"number", ArgType::u32},
                {"saved", ArgType::text},
                {"message", ArgType::text},
                {"screenshot", ArgType::boolean}},
               Runs::task,
               ErrorForm::full,
               send_report});
}

}  // namespace morvathen
