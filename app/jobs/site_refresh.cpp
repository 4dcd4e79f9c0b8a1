#include "app/jobs/site_refresh.hpp"

#include <future>
#include <optional>
#include <string>

#include "app/account/account_request.hpp"
#include "app/account/token_check.hpp"
#include "app/app.hpp"
#include "app/site/document_fetch.hpp"
#include "app/site/kept_feed.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_feed_path = "/patches/launcher/launcher.json";

// Fetched on a thread of its own, so that the documents of one refresh wait together.
template <typename T>
std::future<Result<T>> fetch_apart(const SiteConfig& site, std::string address) {
    return std::async(std::launch::async, [&site, address = std::move(address)] {
        return site::fetch_record<T>(site, address);
    });
}

}  // namespace

void refresh(App& app) {
    const SiteConfig& site = app.site();
    const std::string channel = app.state().prefs().channel;
    // A hanging site costs one time limit, not one per document: the sign-in check and every
    // document go at once, the manifest and the release from where the known feed places them,
    // fetched again only when the feed that arrives moves them.
    const LauncherFeed known =
        app.state().with_site([](const SiteData& data) { return data.feed; });
    const auto known_release = duskglass_address(known, channel);
    // Also while signed out: a token still stored signs the player back in.
    auto token = std::async(std::launch::async, [&app] { check_token(app); });
    auto feed_fetch = fetch_apart<LauncherFeed>(site, site.base + std::string(k_feed_path));
    auto manifest_fetch = fetch_apart<PatchManifest>(site, known.patches_url + "manifest.json");
    std::optional<std::future<Result<DuskglassFeed>>> release_fetch;
    if (known_release) {
        release_fetch = fetch_apart<DuskglassFeed>(site, *known_release);
    }

    // A document that did not arrive leaves the known one in use; the log says why.
    const auto note = [&app](const auto& result) {
        if (!result) {
            app.log().write("refresh: " + result.error().chain_text());
        }
    };
    auto fetched = feed_fetch.get();
    note(fetched);
    const bool online = fetched.has_value();
    const bool silent = !online && has_code(fetched.error(), "offline");
    if (online) {
        // The next start begins from it while the site is away.
        std::lock_guard lock(app.state().data_file_lock(k_kept_feed_file));
        note(keep_feed(app.state().data_file(k_kept_feed_file), *fetched));
    }
    LauncherFeed feed = online ? std::move(*fetched) : known;

    auto manifest = manifest_fetch.get();
    if (feed.patches_url != known.patches_url) {
        manifest = site::fetch_record<PatchManifest>(site, feed.patches_url + "manifest.json");
    }
    note(manifest);

    std::optional<DuskglassFeed> release;
    if (const auto address = duskglass_address(feed, channel)) {
        auto record = address == known_release ? release_fetch->get()
                                               : site::fetch_record<DuskglassFeed>(site, *address);
        note(record);
        if (record) {
            release = std::move(*record);
        }
    }
    token.get();

    app.state().update_site([&](SiteData& data) {
        data.online = online;
        data.silent = silent;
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
