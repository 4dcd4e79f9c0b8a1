#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/site/site_config.hpp"
#include "core/basics/error.hpp"
#include "core/basics/progress.hpp"

namespace morvathen {

// The most a download whose size nobody declared (a managed file of size 0) may receive. Loose
// files of the game folder are far smaller, and without a bound a wrong or hostile address could
// fill the player's disk; a larger file has to declare its size.
inline constexpr std::uint64_t k_largest_unsized_download = 512ull * 1024 * 1024;

struct DownloadJob {
    std::string url;
    std::filesystem::path destination;
    std::uint64_t size = 0;  // 0: not known
    std::string sha256;
    std::string step;
    std::string name;
    std::uint32_t index = 0;
    std::uint32_t count = 0;
    std::uint64_t limit = 0;  // bytes per second, 0: none; as read when the job started
    std::uint64_t ceiling = k_largest_unsized_download;  // the bound of a body when size is 0
};

// What a download asks of its caller while it runs.
struct DownloadHooks {
    // Asked after every received piece: true stops the download as "paused", the partial file
    // kept for a later resume.
    std::function<bool()> paused;
    // Told the progress every little while and once at the end.
    std::function<void(const Progress&)> progress;
    // Told the destination and digest of a download once it is verified and in place.
    std::function<void(const std::filesystem::path&, const std::string&)> verified;
};

// The partial file beside a destination: its extension replaced by "part".
std::filesystem::path partial_path(const std::filesystem::path& destination);

// Downloads into the partial file, resuming it with a range request, throttled, pausable, and
// puts the destination in place only once its size and SHA-256 match. The address must lie on
// `site`. A body that announces or brings more than the size (or the ceiling) is "damaged"
// before the first byte too many is written.
Result<> download(const SiteConfig& site, const DownloadJob& job, const DownloadHooks& hooks);

}  // namespace morvathen
