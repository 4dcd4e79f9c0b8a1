#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvathen::platform {

// What the Linux scan roots depend on, read from the environment or given by a test.
struct ScanEnvironment {
    std::filesystem::path home;
    std::string user;
    std::filesystem::path config_home;  // where user-dirs.dirs lives
    std::optional<std::filesystem::path> wine_prefix;
    std::filesystem::path system_root = "/";  // /mnt, /media and /run/media live below it
};

ScanEnvironment scan_environment();

// The XDG Desktop, Downloads and Documents folders and home; the `drive_c` of every Wine prefix
// in the usual places; mounted media. Missing folders are left out, and each folder once.
std::vector<std::filesystem::path> linux_scan_roots(const ScanEnvironment& environment);

}  // namespace morvathen::platform
