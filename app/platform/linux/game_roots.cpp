#include "app/platform/game_roots.hpp"

#include <unistd.h>

#include <pwd.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

#include "app/platform/linux/scan_roots.hpp"

namespace morvathen::platform {

namespace {

namespace fs = std::filesystem;

bool is_folder(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::vector<fs::path> subfolders(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (is_folder(entry->path())) {
            found.push_back(entry->path());
        }
    }
    std::ranges::sort(found);
    return found;
}

// One entry of user-dirs.dirs: `XDG_DESKTOP_DIR="$HOME/Desktop"`.
std::optional<fs::path> user_dir(const ScanEnvironment& environment, std::string_view key) {
    std::ifstream file(environment.config_home / "user-dirs.dirs");
    std::string line;
    const std::string prefix = std::string(key) + "=";
    while (std::getline(file, line)) {
        if (!line.starts_with(prefix)) {
            continue;
        }
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.starts_with("$HOME")) {
            return environment.home / fs::path(value.substr(5)).relative_path();
        }
        if (value.starts_with('/')) {
            return fs::path(value);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void add_prefix(std::vector<fs::path>& roots, const fs::path& prefix) {
    roots.push_back(prefix / "drive_c");
}

void add_prefixes_in(std::vector<fs::path>& roots, const fs::path& folder,
                     const fs::path& below = {}) {
    for (const auto& prefix : subfolders(folder)) {
        add_prefix(roots, below.empty() ? prefix : prefix / below);
    }
}

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] != '\0' ? value : nullptr;
}

}  // namespace

ScanEnvironment scan_environment() {
    ScanEnvironment environment;
    if (const char* home = variable("HOME"); home && home[0] == '/') {
        environment.home = home;
    }
    if (const char* user = variable("USER")) {
        environment.user = user;
    } else if (const passwd* entry = ::getpwuid(::getuid())) {
        environment.user = entry->pw_name;
    }
    if (const char* config = variable("XDG_CONFIG_HOME"); config && config[0] == '/') {
        environment.config_home = config;
    } else if (!environment.home.empty()) {
        environment.config_home = environment.home / ".config";
    }
    if (const char* prefix = variable("WINEPREFIX"); prefix && prefix[0] == '/') {
        environment.wine_prefix = fs::path(prefix);
    }
    return environment;
}

std::vector<fs::path> linux_scan_roots(const ScanEnvironment& environment) {
    std::vector<fs::path> roots;
    const auto& home = environment.home;
    if (!home.empty()) {
        constexpr std::array<std::pair<std::string_view, std::string_view>, 3> k_user_dirs = {
            {{"XDG_DESKTOP_DIR", "Desktop"},
             {"XDG_DOWNLOAD_DIR", "Downloads"},
             {"XDG_DOCUMENTS_DIR", "Documents"}}};
        for (const auto& [key, fallback] : k_user_dirs) {
            roots.push_back(user_dir(environment, key).value_or(home / fallback));
        }
        roots.push_back(home);
    }
    // Wine prefixes stand in for the drive letters.
    if (environment.wine_prefix) {
        add_prefix(roots, *environment.wine_prefix);
    }
    if (!home.empty()) {
        add_prefix(roots, home / ".wine");
        add_prefixes_in(roots, home / "Games");  // Lutris
        add_prefixes_in(roots, home / ".local/share/lutris/prefixes");
        add_prefixes_in(roots, home / ".local/share/bottles/bottles");
        add_prefixes_in(roots, home / ".var/app/com.usebottles.bottles/data/bottles/bottles");
        add_prefixes_in(roots, home / ".local/share/Steam/steamapps/compatdata", "pfx");
        add_prefixes_in(roots, home / ".steam/steam/steamapps/compatdata", "pfx");
        add_prefixes_in(roots, home / ".PlayOnLinux/wineprefix");
    }
    const auto& system = environment.system_root;
    for (const auto& mount : subfolders(system / "mnt")) {
        roots.push_back(mount);
    }
    if (!environment.user.empty()) {
        for (const auto& mount : subfolders(system / "media" / environment.user)) {
            roots.push_back(mount);
        }
        for (const auto& mount : subfolders(system / "run/media" / environment.user)) {
            roots.push_back(mount);
        }
    }

    // Steam's two folders, and user folders set to home, are often one folder under two names.
    std::vector<fs::path> existing;
    std::vector<fs::path> seen;
    for (const auto& root : roots) {
        std::error_code error;
        const auto real = fs::canonical(root, error);
        if (error || !is_folder(real) || std::ranges::find(seen, real) != seen.end()) {
            continue;
        }
        seen.push_back(real);
        existing.push_back(root.lexically_normal());
    }
    return existing;
}

std::vector<fs::path> game_scan_roots() {
    return linux_scan_roots(scan_environment());
}

}  // namespace morvathen::platform
