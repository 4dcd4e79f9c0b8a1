#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/basics/file_digests.hpp"
#include "core/game_folder/game_check.hpp"
#include "core/plan/mod_plan.hpp"
#include "core/plan/plan_step.hpp"
#include "core/prefs/prefs.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen {

struct PlanInput {
    std::filesystem::path game_dir;
    GameCheck check;  // of game_dir
    Prefs prefs;
    const LauncherFeed& feed;
    const std::optional<PatchManifest>& manifest;
    std::string site_base;  // "https://host[:port]": managed files must come from there
    ModPlan mod;
    FileDigests* digests = nullptr;  // where archives' digests come from; hashed when null
};

struct Plan {
    RealmDef realm;  // the chosen realm: the current one among those visible to the player
    std::vector<PlanStep> steps;
    std::vector<PatchStatus> patches;
    // One log line for each name from the site that the plan leaves alone as unsafe.
    std::vector<std::string> ignored;
};

// The steps that bring the game folder into line with the chosen realm, and the state of every
// archive any realm names. Nothing is planned or listed unless the check is ok.
Plan build_plan(const PlanInput& input);

}  // namespace morvathen
