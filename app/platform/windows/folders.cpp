#include "app/platform/folders.hpp"

#include "app/platform/windows/known_folders.hpp"

namespace morvathen::platform {

Result<std::filesystem::path> data_folder(const std::string& app_id) {
    TRY(auto base, windows::known_folder(FOLDERID_RoamingAppData, "RoamingAppData"));
    return base / app_id;
}

Result<std::filesystem::path> log_folder(const std::string& app_id) {
    TRY(auto base, windows::known_folder(FOLDERID_LocalAppData, "LocalAppData"));
    return base / app_id / "logs";
}

}  // namespace morvathen::platform
