#pragma once

#include <vector>

#include "core/play/wine_builds.hpp"

namespace morvathen::platform {

// The Wine and Proton builds found on this machine for the player to choose from; none where
// the game runs by itself.
std::vector<WineBuild> wine_builds();

}  // namespace morvathen::platform
