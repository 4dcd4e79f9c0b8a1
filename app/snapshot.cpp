#include "app/snapshot.hpp"

#include "app/app.hpp"
#include "core/realms.hpp"

namespace morvathen {

namespace {

#if defined(_WIN32)
constexpr std::string_view k_platform = "windows";
#elif defined(__APPLE__)
constexpr std::string_view k_platform = "macos";
#else
constexpr std::string_view k_platform = "linux";
#endif

}  // namespace

Result<Json> build_snapshot(App& app) {
    const Prefs prefs = app.state().prefs();
    return app.state().with_site([&](const SiteData& site) -> Result<Json> {
        LauncherFeed feed = site.feed;
        feed.realms = visible_realms(site.feed, prefs);
        return Json{
            {"prefs", write_record(prefs)},
            {"game", nullptr},
            {"online", site.online},
            {"feed", write_record(feed)},
            {"duskglass",
             {{"installed", nullptr},
              {"available", write_value(site.duskglass)},
              {"enabled", false},
              {"held", false}}},
            {"pending", Json::array()},
            {"patches", Json::array()},
            {"running", app.state().running.load()},
            {"launcherVersion", k_launcher_version},
            {"platform", k_platform},
        };
    });
}

Reply snapshot_reply(App& app) {
    auto snapshot = build_snapshot(app);
    if (!snapshot) {
        return std::unexpected(snapshot.error().short_text());
    }
    return std::move(*snapshot);
}

}  // namespace morvathen
