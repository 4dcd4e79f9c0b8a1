#pragma once

#include <filesystem>
#include <string_view>

#include "app/site/site_config.hpp"
#include "core/basics/error.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen {

class App;

// The last launcher feed read from the site, in the data folder: a start without the site then
// still points the game at the real logon server instead of the built-in feed's.
inline constexpr std::string_view k_kept_feed_file = "launcher.json";

// The kept feed, when it reads and belongs to `site`.
Result<LauncherFeed> read_kept_feed(const std::filesystem::path& file, const SiteConfig& site);

// Replaces the kept feed durably, unless it already holds this one.
Result<> keep_feed(const std::filesystem::path& file, const LauncherFeed& feed);

// Starts the site data from the kept feed; one that does not read is left alone and logged.
void start_from_kept_feed(App& app);

}  // namespace morvathen
