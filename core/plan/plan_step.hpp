#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/basics/json.hpp"
#include "core/plan/step_kind.hpp"

namespace morvathen {

// One item of the plan, in the order the play job runs them.
struct PlanStep {
    StepKind kind = StepKind::patch;
    std::string name;        // archive name, managed file path, realm name or mod name
    std::uint64_t size = 0;  // bytes to download
    std::optional<std::string> from;
    std::optional<std::string> to;

    bool operator==(const PlanStep&) const = default;
};

// One archive named by any realm, as the status snapshot lists it.
struct PatchStatus {
    std::string name;
    std::vector<std::string> realms;  // names of the realms that use it, in feed order
    std::string state;                // "active", "outdated", "aside", "missing"
    std::optional<std::string> version;
    std::uint64_t size = 0;

    bool operator==(const PatchStatus&) const = default;
};

// True for the kinds that download (patch, file). The play job fetches every download before
// it moves anything, so that a site that fails leaves the game folder as it was.
bool is_download_step(const PlanStep& step);

Json write_record(const PlanStep& step);
Json write_record(const PatchStatus& status);

}  // namespace morvathen
