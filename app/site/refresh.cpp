#include "app/site/refresh.hpp"

#include "app/account/token_check.hpp"
#include "app/app.hpp"
#include "app/site/document_fetch.hpp"
#include "app/site/kept_feed.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_feed_path = "/patches/launcher/launcher.json";

}  // namespace

void refresh(App& app) {
    // Also while signed out: a token still stored signs the player back in.
    check_token(app);
    // Read again: the token check may have changed them.
    const Prefs prefs = app.state().prefs();
    const SiteConfig& site = app.site();

    // A document that did not arrive leaves the known one in use; the log says why.
    const auto note = [&app](const auto& result) {
        if (!result) {
            app.log().write("refresh: " + result.error().chain_text());
        }
    };
    auto fetched = net::fetch_record<LauncherFeed>(site, site.base + std::string(k_feed_path));
    note(fetched);
    const bool online = fetched.has_value();
    if (online) {
        // The next start begins from it while the site is away.
        std::lock_guard lock(app.state().data_file_lock(k_kept_feed_file));
        note(keep_feed(app.state().data_file(k_kept_feed_file), *fetched));
    }
    LauncherFeed feed = online
                            ? std::move(*fetched)
                            : app.state().with_site([](const SiteData& data) { return data.feed; });

    auto manifest = net::fetch_record<PatchManifest>(site, feed.patches_url + "manifest.json");
    note(manifest);

    std::optional<DuskglassFeed> release;
    if (const auto address = duskglass_address(feed, prefs.channel)) {
        auto record = net::fetch_record<DuskglassFeed>(site, *address);
        note(record);
        if (record) {
            release = std::move(*record);
        }
    }

    app.state().update_site([&](SiteData& data) {
        data.online = online;
        data.feed = std::move(feed);
        if (manifest) {
            data.manifest = std::move(*manifest);
        }
        // Offline, the last known release stays; a feed that arrived without one clears it.
        if (release || online) {
            data.duskglass = std::move(release);
        }
    });
}

}  // namespace morvathen
