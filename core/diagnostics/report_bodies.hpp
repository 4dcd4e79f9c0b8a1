#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/json.hpp"
#include "core/diagnostics/attachments.hpp"
#include "core/diagnostics/spots.hpp"
#include "core/prefs/prefs.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen {

// What a report says about the launcher that sends it.
struct ReporterInfo {
    std::string launcher_version;
    std::optional<std::string> duskglass_version;  // none when the mod is not installed
    std::string platform;
};

// What the player sends about one spot.
struct SpotReport {
    Spot spot;
    std::optional<std::string> settings;           // the settings copy's text
    std::string message;                           // trimmed by the body
    std::optional<std::string> screenshot_base64;  // the attached picture
};

// The body posted to the reports endpoint.
Json spot_report_body(const Prefs& prefs, const LauncherFeed& feed, const ReporterInfo& reporter,
                      const SpotReport& report);

// What is sent about one crash.
struct CrashReport {
    std::string name;
    std::string scrubbed_report;
    DumpAttachment dump;
    std::optional<bool> large_address_aware;
};

// The body posted to the crashes endpoint.
Json crash_report_body(const Prefs& prefs, const LauncherFeed& feed, const ReporterInfo& reporter,
                       const CrashReport& crash);

// The names of all the feed's realms, hidden ones too: a crash on any of them is ours.
std::vector<std::string> feed_realm_names(const LauncherFeed& feed);

}  // namespace morvathen
