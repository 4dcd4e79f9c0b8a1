#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/duskglass/mod_version.hpp"
#include "core/plan/mod_plan.hpp"
#include "core/plan/plan_step.hpp"
#include "core/prefs/prefs.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen::duskglass {

// The mod's steps are plan steps: kind "duskglass" (install the release) or "setup" (extract
// the mod's data from the game's archives); name "Duskglass".
using ModStep = PlanStep;

// What the plan needs to know of the mod; read_mod_facts gathers it from a game folder.
struct ModFacts {
    std::optional<ModVersion> installed;
    std::optional<ModVersion> hold;
    bool data_files_present = false;  // both `lampdata.bin` and `liquiddata.bin`
};

ModFacts read_mod_facts(const std::filesystem::path& game_dir);

// The steps the mod adds to the plan, in order: none when the player does not want the mod;
// the install step when a release is available and (not installed and its version parses) or
// (installed and a reinstall is requested) or (installed, newer than the installed version and
// newer than a hold); the setup step after an install step, or alone when an installed mod
// lacks a data file.
std::vector<ModStep> plan_contribution(bool wants_mod, const ModFacts& facts,
                                       const std::optional<DuskglassFeed>& release,
                                       bool reinstall_requested);

// The same for a game folder.
std::vector<ModStep> plan_contribution(bool wants_mod, const std::filesystem::path& game_dir,
                                       const std::optional<DuskglassFeed>& release,
                                       bool reinstall_requested);

// The mod's part of the plan for a game folder: present when a release is known or the mod is
// installed there, and the steps above for the player's preference.
ModPlan mod_plan(const Prefs& prefs, const std::filesystem::path& game_dir,
                 const std::optional<DuskglassFeed>& release, bool reinstall_requested);

}  // namespace morvathen::duskglass
