#pragma once

#include <memory>

#include "app/app.hpp"

namespace morvathen {

// Resolves the launcher's folders, loads the preferences (making an install identifier when
// there is none), takes the feed kept from the last refresh, else the built-in one, and builds
// the application with the facilities and the updater its shell composed. Fails only when the
// data folder cannot be resolved.
Result<std::unique_ptr<App>> setup(SiteConfig site, Platform platform,
                                   std::unique_ptr<Updater> updater, EventSink& events);

struct Folders {
    std::filesystem::path data;
    std::filesystem::path log;
    std::filesystem::path state;  // the log's folder when empty
};
// The same with folders already resolved.
Result<std::unique_ptr<App>> setup_in(const Folders& folders, SiteConfig site, Platform platform,
                                      std::unique_ptr<Updater> updater, EventSink& events);

// Where a preferences file that does not read is kept when the launcher starts from defaults.
inline std::filesystem::path broken_prefs_path(const std::filesystem::path& prefs_path) {
    return std::filesystem::path(prefs_path.string() + ".broken");
}

// 32 lower-case hexadecimal characters, unique to this installation.
std::string make_install_id();

}  // namespace morvathen
