#pragma once

#include <vector>

#include "core/plan/plan_step.hpp"

namespace morvathen {

// What the graphics mod adds to the plan; the mod's own module works it out
// (core/duskglass/plan_contribution.hpp), so the plan knows nothing of the mod's files.
struct ModPlan {
    // A release is known or the mod is installed: managed files that require the mod are wanted
    // (when the player wants the mod).
    bool present = false;
    // Appended after the realm step.
    std::vector<PlanStep> steps;
};

}  // namespace morvathen
