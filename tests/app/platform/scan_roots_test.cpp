#include "app/platform/linux/scan_roots.hpp"

#include <gtest/gtest.h>

#include "tests/support/game_folder.hpp"

namespace morvathen::platform {
namespace {

using test::TempFolder;
using test::write_file;

TEST(LinuxScanRoots, UserFoldersThenWinePrefixesThenMedia) {
    TempFolder temp;
    const auto home = temp / "home" / "ann";
    const auto system = temp / "root";
    for (const auto* folder :
         {"Schreibtisch", "Downloads", "Documents", ".wine/drive_c", "Games/wow/drive_c",
          "Games/notes", ".local/share/bottles/bottles/Gaming/drive_c",
          ".local/share/Steam/steamapps/compatdata/22380/pfx/drive_c", "prefix/drive_c"}) {
        std::filesystem::create_directories(home / folder);
    }
    std::filesystem::create_directories(home / ".steam");
    // Steam's second name for the same folder adds nothing.
    std::filesystem::create_directory_symlink(home / ".local/share/Steam", home / ".steam/steam");
    for (const auto* folder :
         {"mnt/data", "mnt/games", "media/ann/USB", "run/media/ann/Disk", "media/bob/Other"}) {
        std::filesystem::create_directories(system / folder);
    }
    write_file(home / ".config" / "user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_DOCUMENTS_DIR=\"" +
                   (home / "Documents").string() +
                   "\"\n"
                   "XDG_MUSIC_DIR=\"$HOME/Music\"\n");

    const ScanEnvironment environment{.home = home,
                                      .user = "ann",
                                      .config_home = home / ".config",
                                      .wine_prefix = home / "prefix",
                                      .system_root = system};
    EXPECT_EQ(
        linux_scan_roots(environment),
        (std::vector<std::filesystem::path>{
            home / "Schreibtisch", home / "Downloads", home / "Documents", home,
            home / "prefix/drive_c", home / ".wine/drive_c", home / "Games/wow/drive_c",
            home / ".local/share/bottles/bottles/Gaming/drive_c",
            home / ".local/share/Steam/steamapps/compatdata/22380/pfx/drive_c", system / "mnt/data",
            system / "mnt/games", system / "media/ann/USB", system / "run/media/ann/Disk"}));
}

TEST(LinuxScanRoots, MissingFoldersAreLeftOut) {
    TempFolder temp;
    const ScanEnvironment environment{.home = temp / "nobody",
                                      .user = "nobody",
                                      .config_home = temp / "nobody" / ".config",
                                      .wine_prefix = std::nullopt,
                                      .system_root = temp / "root"};
    EXPECT_TRUE(linux_scan_roots(environment).empty());
}

}  // namespace
}  // namespace morvathen::platform
