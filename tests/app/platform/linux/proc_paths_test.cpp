#include "app/platform/linux/proc_paths.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace morvathen::platform::proc {
namespace {

using std::filesystem::path;

const std::string k_maps =
    "00400000-00401000 r--p 00000000 08:01 1234   /usr/lib/wine/wine64-preloader\n"
    "7f0000000000-7f0000001000 r--p 00000000 08:01 99 "
    "/home/ann/.wine/drive_c/windows/system32/start.exe\n"
    "00400000-00800000 r-xp 00001000 08:01 4321       /home/ann/Games/World of Warcraft/Wow.exe\n"
    "7f1000000000-7f1000001000 r--p 00000000 08:01 77 "
    "/home/ann/.wine/drive_c/windows/system32/kernel32.dll\n"
    "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n";

TEST(ProcPaths, MappedProgram) {
    struct Case {
        const char* name;
        std::string maps;
        std::string process;
        std::optional<path> expected;
    };
    const std::vector<Case> cases = {
        {"the one named like the process", k_maps, "Wow.exe",
         path("/home/ann/Games/World of Warcraft/Wow.exe")},
        {"name in another case", k_maps, "WOW.EXE",
         path("/home/ann/Games/World of Warcraft/Wow.exe")},
        {"first .exe when none matches", k_maps, "other.exe",
         path("/home/ann/.wine/drive_c/windows/system32/start.exe")},
        {"name cut to 15 bytes",
         "00400000-00401000 r--p 00000000 08:01 1 /g/WorldOfWarcraftClient.exe\n",
         "WorldOfWarcraft", path("/g/WorldOfWarcraftClient.exe")},
        {"no .exe mapped", "00400000-00401000 r--p 00000000 08:01 1 /bin/sleep\n", "sleep",
         std::nullopt},
        {"empty", "", "Wow.exe", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapped_program(c.maps, c.process), c.expected);
    }
}

TEST(ProcPaths, ProgramFromArgument) {
    test::TempDir folder;
    const path prefix = folder.path() / "prefix";
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directories(folder.path() / "games");
    std::filesystem::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
    std::filesystem::create_symlink(folder.path() / "games", prefix / "dosdevices" / "d:");
    const path cwd = "/home/ann/Games/WoW";

    struct Case {
        const char* name;
        std::string argument;
        std::optional<path> prefix;
        std::optional<path> expected;
    };
    const std::vector<Case> cases = {
        {"drive C through a relative link", "C:\\Program Files\\WoW\\Wow.exe", prefix,
         prefix / "drive_c/Program Files/WoW/Wow.exe"},
        {"drive D through an absolute link", "d:/WoW/Wow.exe", prefix,
         folder.path() / "games/WoW/Wow.exe"},
        {"drive without a link", "E:\\Wow.exe", prefix, std::nullopt},
        {"Windows path without a prefix", "C:\\WoW\\Wow.exe", std::nullopt, std::nullopt},
        {"absolute Unix path", "/home/ann/WoW/./Wow.exe", std::nullopt,
         path("/home/ann/WoW/Wow.exe")},
        {"bare name", "Wow.exe", prefix, cwd / "Wow.exe"},
        {"relative Windows path", "WoW\\Wow.exe", prefix, std::nullopt},
        {"empty", "", prefix, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(program_from_argument(c.argument, c.prefix, cwd), c.expected);
    }
    EXPECT_EQ(program_from_argument("Wow.exe", prefix, std::nullopt), std::nullopt);
}

TEST(ProcPaths, EnvironValueAndLoader) {
    const std::string variables("HOME=/home/ann\0WINEPREFIX=/p/x\0WINEPREFIXES=no\0", 47);
    EXPECT_EQ(environ_value(variables, "WINEPREFIX"), "/p/x");
    EXPECT_EQ(environ_value(variables, "HOME"), "/home/ann");
    EXPECT_EQ(environ_value(variables, "WINE"), std::nullopt);
    EXPECT_TRUE(is_wine_loader("/usr/lib/wine/wine64-preloader"));
    EXPECT_TRUE(is_wine_loader("/opt/wine-staging/bin/wine"));
    EXPECT_FALSE(is_wine_loader("/games/WoW/Wow.exe"));
}

}  // namespace
}  // namespace morvathen::platform::proc
