#include "app/platform/windows/known_folders.hpp"

#include "app/platform/windows/wide.hpp"

namespace morvathen::platform::windows {

Result<std::filesystem::path> known_folder(const KNOWNFOLDERID& id, std::string_view name) {
    PWSTR path = nullptr;
    // Not verified: a player may have removed Downloads, and the data folder is made later.
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path);
    if (FAILED(result) || !path || !*path) {
        CoTaskMemFree(path);
        return fail_system({static_cast<int>(result), std::system_category()},
                           "cannot resolve the known folder " + std::string(name));
    }
    std::filesystem::path folder(path);
    CoTaskMemFree(path);
    return folder;
}

}  // namespace morvathen::platform::windows
