#include "core/play/windows_path.hpp"

#include <algorithm>

namespace morvathen {

namespace {

namespace fs = std::filesystem;

std::string with_backslashes(std::string text) {
    std::ranges::replace(text, '/', '\\');
    return text;
}

// The part of `path` below `folder`, or nothing when it lies elsewhere.
std::optional<fs::path> below(const fs::path& path, const fs::path& folder) {
    auto [path_at, folder_at] =
        std::mismatch(path.begin(), path.end(), folder.begin(), folder.end());
    if (folder_at != folder.end() &&
        !(std::next(folder_at) == folder.end() && folder_at->empty())) {
        return std::nullopt;
    }
    fs::path rest;
    for (; path_at != path.end(); ++path_at) {
        if (!path_at->empty()) {
            rest /= *path_at;
        }
    }
    return rest;
}

}  // namespace

std::string windows_path(const fs::path& unix_path, const std::optional<fs::path>& prefix) {
    const fs::path normal = unix_path.lexically_normal();
    if (prefix) {
        if (auto inside = below(normal, (*prefix / "drive_c").lexically_normal())) {
            return "C:\\" + with_backslashes(inside->string());
        }
    }
    return "Z:" + with_backslashes(normal.string());
}

}  // namespace morvathen
