#include "app/diagnostics/reporter.hpp"

#include "app/app.hpp"
#include "app/build_platform.hpp"
#include "core/duskglass/installed_state.hpp"

namespace morvathen {

ReporterInfo current_reporter(const std::filesystem::path& game_dir) {
    ReporterInfo reporter;
    reporter.launcher_version = std::string(k_launcher_version);
    if (const auto installed = duskglass::installed_version(game_dir)) {
        reporter.duskglass_version = duskglass::mod_version_text(*installed);
    }
    reporter.platform = std::string(k_build_platform);
    return reporter;
}

}  // namespace morvathen
