#include "app/site/kept_feed.hpp"

#include "app/app.hpp"
#include "app/platform/files.hpp"
#include "core/basics/file_bytes.hpp"

namespace morvathen {

Result<LauncherFeed> read_kept_feed(const std::filesystem::path& file, const SiteConfig& site) {
    const auto failed = [&](std::string why) { return fail_message(file.string() + ": " + why); };
    TRY(const auto bytes, read_file_bytes(file));
    if (!bytes) {
        return failed("missing");
    }
    TRY(auto feed, read_record_text<LauncherFeed>(*bytes), file.string());
    // A folder shared by builds for other sites (test sites differ only in their port) must not
    // send this build's downloads elsewhere.
    if (!feed.patches_url.starts_with(site.base + "/")) {
        return failed("kept for another site");
    }
    return feed;
}

Result<> keep_feed(const std::filesystem::path& file, const LauncherFeed& feed) {
    const std::string text = dump_pretty(write_record(feed)) + "\n";
    // Most refreshes bring the same feed: no write, no flush to disk.
    if (const auto kept = read_file_bytes(file); kept && *kept && **kept == text) {
        return {};
    }
    return platform::replace_file_durably(file, text);
}

void start_from_kept_feed(App& app) {
    const auto file = app.state().data_file(k_kept_feed_file);
    {
        std::error_code error;
        if (!std::filesystem::exists(file, error)) {
            return;
        }
    }
    auto feed = read_kept_feed(file, app.site());
    if (!feed) {
        app.log().write("kept feed ignored: " + feed.error().chain_text());
        return;
    }
    app.state().update_site([&](SiteData& data) { data.feed = std::move(*feed); });
}

}  // namespace morvathen
