#include "app/duskglass/unfinished_changes.hpp"

#include "app/duskglass/rollback.hpp"
#include "app/duskglass/staged_install.hpp"
#include "app/duskglass/uninstall.hpp"

namespace morvathen::duskglass {

Result<> finish_unfinished_changes(const std::filesystem::path& game_dir,
                                   FinishedChanges& finished) {
    TRY(finished.uninstall, finish_unfinished_uninstall(game_dir));
    TRY(finished.rollback, finish_unfinished_rollback(game_dir));
    TRY(finished.install, finish_unfinished_install(game_dir));
    return {};
}

Result<> finish_unfinished_changes(const std::filesystem::path& game_dir) {
    FinishedChanges ignored;
    return finish_unfinished_changes(game_dir, ignored);
}

}  // namespace morvathen::duskglass
