#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace morvathen::platform {

// What the Windows scan roots depend on, asked of the system or given by a test.
struct WindowsScanSources {
    // Desktop, Downloads, Documents and the profile, in that order; nothing for one that
    // cannot be resolved.
    std::function<std::vector<std::optional<std::filesystem::path>>()> user_folders;
    // Whether a drive root such as "D:\" answers with its metadata.
    std::function<bool(const std::filesystem::path&)> readable;
};

// The user folders that were resolved, then the root of each drive letter from C to Z whose
// metadata can be read, in letter order.
std::vector<std::filesystem::path> windows_scan_roots(const WindowsScanSources& sources);

// The sources of this system.
WindowsScanSources system_scan_sources();

}  // namespace morvathen::platform
