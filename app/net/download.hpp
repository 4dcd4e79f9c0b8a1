#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/error.hpp"

namespace morvathen {

class App;

struct DownloadJob {
    std::string url;
    std::filesystem::path destination;
    std::uint64_t size = 0;  // 0: not known
    std::string sha256;
    std::string step;
    std::string name;
    std::uint32_t index = 0;
    std::uint32_t count = 0;
    std::uint64_t limit = 0;  // bytes per second, 0: none
};

// The partial file beside a destination: its extension replaced by "part".
std::filesystem::path partial_path(const std::filesystem::path& destination);

// Downloads into the partial file, resuming it with a range request, throttled, pausable, and
// puts the destination in place only once its size and SHA-256 match. Emits `progress` events.
Result<> download(App& app, const DownloadJob& job);

}  // namespace morvathen
