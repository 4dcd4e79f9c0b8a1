#include "core/duskglass/mod_paths.hpp"

#include <gtest/gtest.h>

#include "core/duskglass/uninstall_list.hpp"

namespace morvathen::duskglass {
namespace {

// These files outlive the launcher's versions: a new build must find what an old one wrote.
TEST(ModPaths, WorkFilesKeepTheirPlaces) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {k_version_file, "Morvathen/duskglass.txt"},
        {k_hold_file, "Morvathen/hold.txt"},
        {k_backup_root, "Morvathen/backup"},
        {k_staging_folder, "Morvathen/install"},
        {k_uninstall_journal, "Morvathen/uninstall.txt"},
        {k_rollback_journal, "Morvathen/rollback.txt"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(path, expected);
    }
    EXPECT_EQ(k_uninstall_state_files[0], "Morvathen/duskglass.txt");
    EXPECT_EQ(k_uninstall_state_files[1], "Morvathen/hold.txt");
}

}  // namespace
}  // namespace morvathen::duskglass
