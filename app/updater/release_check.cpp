#include "app/updater/release_check.hpp"

#include "app/site/document_fetch.hpp"
#include "core/update/release_description.hpp"
#include "core/update/release_version.hpp"

namespace morvathen {

Result<std::optional<update::LauncherUpdate>> check_release(const SiteConfig& site,
                                                            std::string_view endpoint,
                                                            std::string_view running_version,
                                                            std::string_view platform_key) {
    TRY(auto description, site::fetch_record<update::ReleaseDescription>(site, endpoint));
    const auto offered = update::parse_release_version(description.version);
    if (!offered) {
        return fail_message("the release version " + description.version +
                            " is not a dotted number");
    }
    const auto running = update::parse_release_version(running_version);
    if (!running) {
        return fail_message("the launcher's version " + std::string(running_version) +
                            " is not a dotted number");
    }
    if (!update::is_newer(*offered, *running)) {
        return std::nullopt;
    }
    const auto package = description.platforms.find(std::string(platform_key));
    if (package == description.platforms.end()) {
        return fail_message("the release " + description.version + " has no package for " +
                            std::string(platform_key));
    }
    return update::LauncherUpdate{.version = std::move(description.version),
                                  .notes = std::move(description.notes),
                                  .pub_date = std::move(description.pub_date),
                                  .url = package->second.url,
                                  .signature = package->second.signature,
                                  .size = package->second.size};
}

}  // namespace morvathen
