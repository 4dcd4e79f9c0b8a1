#include "app/platform/wine_builds.hpp"

namespace morvathen::platform {

// Windows runs the game itself.
std::vector<WineBuild> wine_builds() {
    return {};
}

}  // namespace morvathen::platform
