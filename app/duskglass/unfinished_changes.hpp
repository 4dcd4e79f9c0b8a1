#pragma once

#include <filesystem>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// Which interrupted changes of the mod were found and completed.
struct FinishedChanges {
    bool uninstall = false;
    bool rollback = false;
    bool install = false;
};

// Completes what a kill, a power cut or a failure left unfinished, before any new change of the
// mod's files: an uninstall, then a rollback, then an install, each from its journal. Stops at
// the first that cannot be completed; `finished` says what was completed before it.
Result<> finish_unfinished_changes(const std::filesystem::path& game_dir,
                                   FinishedChanges& finished);
Result<> finish_unfinished_changes(const std::filesystem::path& game_dir);

}  // namespace morvathen::duskglass
