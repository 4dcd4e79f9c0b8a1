#include "app/platform/folders.hpp"

#include "app/platform/windows/known_folders.hpp"

namespace morvathen::platform {

Result<std::filesystem::path> data_folder(const std::string& app_id) {
    TRY(auto base, windows::known_folder(FOLDERID_RoamingAppData, "RoamingAppData"));
    return base / app_id;
}

// What can be rebuilt stays on this computer rather than roaming with the profile.
Result<std::filesystem::path> state_folder(const std::string& app_id) {
    TRY(auto base, windows::known_folder(FOLDERID_LocalAppData, "LocalAppData"));
    return base / app_id;
}

Result<std::filesystem::path> log_folder(const std::string& app_id) {
    TRY(auto folder, state_folder(app_id));
    return folder / "logs";
}

}  // namespace morvathen::platform
