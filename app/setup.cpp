#include "app/setup.hpp"

#include <chrono>
#include <sstream>

#include "app/platform/folders.hpp"
#include "app/platform/process_identity.hpp"
#include "app/site/builtin_feed.hpp"
#include "app/site/kept_feed.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/sha256.hpp"

namespace morvathen {

namespace {

constexpr std::size_t k_install_id_length = 32;

// The preferences at start-up; the defaults when the file is missing or does not read. A file
// that is there but does not read is kept beside as prefs.json.broken before the first save
// replaces it, so that the player's choices can still be recovered by hand.
Prefs load_prefs(const std::filesystem::path& path) {
    const auto bytes = read_file_bytes(path);
    if (bytes && !*bytes) {
        return Prefs{};
    }
    if (bytes) {
        if (auto prefs = read_record_text<Prefs>(**bytes)) {
            return std::move(*prefs);
        }
    }
    std::error_code ignored;
    std::filesystem::copy_file(path, broken_prefs_path(path),
                               std::filesystem::copy_options::overwrite_existing, ignored);
    return Prefs{};
}

}  // namespace

std::string make_install_id() {
    int anchor = 0;
    std::ostringstream seed;
    seed << std::chrono::system_clock::now().time_since_epoch().count() << ' '
         << platform::current_process_id() << ' ' << static_cast<const void*>(&anchor);
    return sha256_hex(seed.str()).substr(0, k_install_id_length);
}

Result<std::unique_ptr<App>> setup(SiteConfig site, Platform platform,
                                   std::unique_ptr<Updater> updater, EventSink& events) {
    const std::string app_id = site.app_id();
    TRY(auto data_folder, platform::data_folder(app_id));
    auto state_folder = platform::state_folder(app_id).value_or(data_folder);
    auto log_folder = platform::log_folder(app_id).value_or(data_folder);
    return setup_in({std::move(data_folder), std::move(log_folder), std::move(state_folder)},
                    std::move(site), std::move(platform), std::move(updater), events);
}

Result<std::unique_ptr<App>> setup_in(const Folders& folders, SiteConfig site, Platform platform,
                                      std::unique_ptr<Updater> updater, EventSink& events) {
    std::error_code ignored;
    std::filesystem::create_directories(folders.log, ignored);

    const auto prefs_path = folders.data / "prefs.json";
    Prefs prefs = load_prefs(prefs_path);
    TRY(auto feed, builtin_feed(site.base));

    auto state = std::make_unique<AppState>(prefs_path, folders.log / "launcher.log", prefs,
                                            SiteData{.feed = std::move(feed)}, folders.state);
    if (prefs.install_id.size() != k_install_id_length) {
        prefs.install_id = make_install_id();
        // A failed save only means a new identifier at the next start.
        (void)state->save_prefs(prefs);
    }
    auto app = std::make_unique<App>(std::move(site), std::move(state), std::move(platform),
                                     std::move(updater), events);
    start_from_kept_feed(*app);
    return app;
}

}  // namespace morvathen
