#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/diagnostics/stores.hpp"
#include "app/platform/local_time.hpp"
#include "core/basics/base64.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/diagnostics/screenshot_match.hpp"
#include "core/diagnostics/spots.hpp"

namespace morvathen {

namespace {

Result<Json> spots(App& app, const Args&) {
    const auto game_dir = app.state().prefs().game_dir;
    if (!game_dir) {
        return fail_direct("noGame");
    }
    const SentReports sent = load_sent_reports(app.state());
    Json list = Json::array();
    for (auto& spot : read_spots(*game_dir)) {
        if (const auto picture =
                find_screenshot(*game_dir, spot.saved, platform::local_time_instants)) {
            spot.screenshot = picture->filename().string();
        }
        if (const auto found = sent.find(spot_key(spot.number, spot.saved)); found != sent.end()) {
            spot.sent = found->second;
        }
        list.push_back(write_record(spot));
    }
    return list;
}

Result<Json> spot_screenshot(App& app, const Args& args) {
    const auto game_dir = app.state().prefs().game_dir;
    if (!game_dir) {
        return fail_direct("noGame");
    }
    const auto picture =
        find_screenshot(*game_dir, args.text("saved"), platform::local_time_instants);
    if (!picture) {
        return Json(nullptr);
    }
    TRY(const auto bytes, read_whole_file(*picture));
    return "data:image/" + screenshot_image_type(*picture) + ";base64," + base64_encode(bytes);
}

}  // namespace

void add_spot_commands(CommandTable& table) {
    table.add({"spots", {}, Runs::task_blocking, ErrorForm::short_form, spots});
    table.add({"spot_screenshot",
               {{"saved", ArgType::text}},
               Runs::task_blocking,
               ErrorForm::short_form,
               spot_screenshot});
}

}  // namespace morvathen
