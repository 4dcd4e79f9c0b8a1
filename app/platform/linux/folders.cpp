#include "app/platform/folders.hpp"

#include <cstdlib>

namespace morvathen::platform {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the default below home.
Result<std::filesystem::path> xdg_folder(const char* variable, const char* below_home) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') {
        return std::filesystem::path(value);
    }
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        return fail_message(std::string("cannot resolve ") + variable + ": HOME is not set");
    }
    return std::filesystem::path(home) / below_home;
}

}  // namespace

Result<std::filesystem::path> data_folder(const std::string& app_id) {
    TRY(auto base, xdg_folder("XDG_CONFIG_HOME", ".config"));
    return base / app_id;
}

Result<std::filesystem::path> state_folder(const std::string& app_id) {
    TRY(auto base, xdg_folder("XDG_STATE_HOME", ".local/state"));
    return base / app_id;
}

Result<std::filesystem::path> log_folder(const std::string& app_id) {
    TRY(auto folder, state_folder(app_id));
    return folder / "logs";
}

}  // namespace morvathen::platform
