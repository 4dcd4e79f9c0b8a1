#include "app/platform/game_roots.hpp"

#include "app/platform/windows/known_folders.hpp"
#include "app/platform/windows/scan_roots.hpp"

namespace morvathen::platform {

namespace fs = std::filesystem;

std::vector<fs::path> windows_scan_roots(const WindowsScanSources& sources) {
    std::vector<fs::path> roots;
    for (const auto& folder : sources.user_folders()) {
        if (folder) {
            roots.push_back(*folder);
        }
    }
    // A and B were floppy drives; a game never lives there and asking them can stall.
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        const fs::path root(std::wstring{letter, L':', L'\\'});
        if (sources.readable(root)) {
            roots.push_back(root);
        }
    }
    return roots;
}

WindowsScanSources system_scan_sources() {
    return {
        .user_folders =
            [] {
                std::vector<std::optional<fs::path>> folders;
                for (const auto& [id, name] : {std::pair{&FOLDERID_Desktop, "Desktop"},
                                               std::pair{&FOLDERID_Downloads, "Downloads"},
                                               std::pair{&FOLDERID_Documents, "Documents"},
                                               std::pair{&FOLDERID_Profile, "Profile"}}) {
                    auto folder = windows::known_folder(*id, name);
                    folders.push_back(folder ? std::optional(*folder) : std::nullopt);
                }
                return folders;
            },
        .readable =
            [](const fs::path& root) {
                // An empty card reader or a disc drive without a disc fails here without a
                // dialog, as the error mode below asks.
                const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
                const DWORD attributes = GetFileAttributesW(root.c_str());
                SetErrorMode(previous);
                return attributes != INVALID_FILE_ATTRIBUTES &&
                       (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            },
    };
}

std::vector<fs::path> game_scan_roots() {
    std::vector<fs::path> existing;
    for (auto& root : windows_scan_roots(system_scan_sources())) {
        std::error_code error;
        if (fs::is_directory(root, error)) {
            existing.push_back(std::move(root));
        }
    }
    return existing;
}

}  // namespace morvathen::platform
