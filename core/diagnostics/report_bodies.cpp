#include "core/diagnostics/report_bodies.hpp"

#include <algorithm>

#include "core/basics/text.hpp"

namespace morvathen {

namespace {

const RealmDef* find_realm(const LauncherFeed& feed, std::string_view id) {
    const auto found = std::find_if(feed.realms.begin(), feed.realms.end(),
                                    [&](const RealmDef& realm) { return realm.id == id; });
    return found == feed.realms.end() ? nullptr : &*found;
}

}  // namespace

Json spot_report_body(const Prefs& prefs, const LauncherFeed& feed, const ReporterInfo& reporter,
                      const SpotReport& report) {
    const RealmDef* realm = find_realm(feed, prefs.realm);
    if (realm == nullptr && !feed.realms.empty()) {
        realm = &feed.realms.front();
    }
    Json spot = Json::object();
    spot["number"] = report.spot.number;
    spot["saved"] = report.spot.saved;
    spot["text"] = report.spot.text;

    Json body = Json::object();
    body["installId"] = prefs.install_id;
    body["accountName"] = write_value(prefs.account_name);
    body["realm"] = realm != nullptr ? realm->name : std::string();
    body["language"] = prefs.language.value_or("");
    body["launcherVersion"] = reporter.launcher_version;
    body["duskglassVersion"] = write_value(reporter.duskglass_version);
    body["spot"] = std::move(spot);
    body["settings"] = write_value(report.settings);
    body["message"] = std::string(trim_ascii(report.message));
    body["screenshot"] = write_value(report.screenshot_base64);
    return body;
}

Json crash_report_body(const Prefs& prefs, const LauncherFeed& feed, const ReporterInfo& reporter,
                       const CrashReport& crash) {
    const RealmDef* realm = find_realm(feed, prefs.realm);
    Json body = Json::object();
    body["installId"] = prefs.install_id;
    body["accountName"] = write_value(prefs.signed_in_as ? prefs.signed_in_as : prefs.account_name);
    body["realm"] = realm != nullptr ? Json(realm->name) : Json(nullptr);
    body["language"] = prefs.language.value_or("");
    body["launcherVersion"] = reporter.launcher_version;
    body["duskglassVersion"] = write_value(reporter.duskglass_version);
    body["platform"] = reporter.platform;
    body["fileName"] = crash.name;
    body["report"] = crash.scrubbed_report;
    body["dump"] = write_value(crash.dump.base64);
    body["dumpSize"] = write_value(crash.dump.size);
    body["largeAddressAware"] = write_value(crash.large_address_aware);
    return body;
}

std::vector<std::string> feed_realm_names(const LauncherFeed& feed) {
    std::vector<std::string> names;
    names.reserve(feed.realms.size());
    for (const auto& realm : feed.realms) {
        names.push_back(realm.name);
    }
    return names;
}

}  // namespace morvathen
