#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/state/site_data.hpp"
#include "core/basics/durable_writes.hpp"
#include "core/basics/error.hpp"
#include "core/plan/plan_step.hpp"
#include "core/prefs/prefs.hpp"

namespace morvathen {

class App;

// A download of a "patch" or "file" step, fetched into the work folder and waiting there for
// the rest of the plan: the game folder is not touched until every download is in.
struct Fetched {
    std::filesystem::path download;
    std::filesystem::path target;
    std::filesystem::path kept;  // the set-aside copy the new file replaces
    std::string sha256;
};

// Where a download step's progress stands among the steps of the play.
struct StepPlace {
    std::uint32_t index = 0;
    std::uint32_t count = 0;
};

// Downloads what the step brings into the work folder, or finds it already there, complete,
// from a play that stopped before putting it in place.
Result<Fetched> fetch_step(App& app, const std::filesystem::path& game, const Prefs& prefs,
                           const SiteData& site, const PlanStep& step, StepPlace place);

// Puts a fetched download in place through `move` ("cannotWrite" with the step's name when it
// cannot be) and drops the set-aside copy it replaces.
Result<> place_fetched(App& app, const PlanStep& step, const Fetched& fetched,
                       const MoveFile& move);

}  // namespace morvathen
