#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvathen::publish {

// Where each document and file lies on a site, as paths below its root ("/" between components,
// no leading slash): a site folder holds them at these paths and serves them at the same paths.
inline constexpr std::string_view k_feed_path = "patches/launcher/launcher.json";
inline constexpr std::string_view k_patches_folder = "patches/";
inline constexpr std::string_view k_manifest_name = "manifest.json";
inline constexpr std::string_view k_files_folder = "patches/files/";
inline constexpr std::string_view k_mod_folder = "patches/duskglass/";
inline constexpr std::string_view k_update_path = "patches/launcher/update.json";
inline constexpr std::string_view k_test_update_path = "patches/launcher/update-test.json";
inline constexpr std::string_view k_launcher_packages_folder = "patches/launcher/";

// The launcher's channel names, and the one whose update description is update-test.json.
inline constexpr std::string_view k_stable_channel = "stable";
inline constexpr std::string_view k_test_channel = "test";

// The mod's release record of a channel: the stable one is "latest.json", as the launcher's
// built-in feed names it; every other channel's is named for it.
std::string mod_record_path(std::string_view channel);

// The address of a site path on the site at `base` ("https://host[:port]"), each component
// percent-encoded where it holds more than letters, digits and "-._~".
std::string site_address(std::string_view base, std::string_view site_path);

// The site path an address names on the site at `base`, decoded; nothing when the address lies
// elsewhere or its path is not plain (see normal_relative_path).
std::optional<std::string> site_path_of(std::string_view base, std::string_view address);

// "https://host[:port]" of an address on HTTPS, or nothing.
std::optional<std::string> origin_of(std::string_view address);

}  // namespace morvathen::publish
