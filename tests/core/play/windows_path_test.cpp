#include "core/play/windows_path.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

TEST(WindowsPath, UnixPathsAsWineShowsThem) {
    struct Case {
        const char* name;
        const char* unix_path;
        std::optional<std::filesystem::path> prefix;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"outside any prefix", "/home/ann/Games/WoW/Data", std::nullopt,
         "Z:\\home\\ann\\Games\\WoW\\Data"},
        {"inside the prefix's drive_c", "/home/ann/.wine/drive_c/WoW/Data", "/home/ann/.wine",
         "C:\\WoW\\Data"},
        {"drive_c itself", "/p/drive_c", "/p", "C:\\"},
        {"drive_c with a trailing separator", "/p/drive_c/", "/p", "C:\\"},
        {"prefix given with a trailing separator", "/p/drive_c/WoW", "/p/", "C:\\WoW"},
        {"outside the prefix it was given", "/q/drive_c/WoW", "/p", "Z:\\q\\drive_c\\WoW"},
        {"a folder named like drive_c", "/p/drive_cx/WoW", "/p", "Z:\\p\\drive_cx\\WoW"},
        {"dots on the way", "/p/x/../drive_c/./WoW", "/p", "C:\\WoW"},
        {"spaces and letters outside ASCII", "/home/ann/Jeux Wow/é", std::nullopt,
         "Z:\\home\\ann\\Jeux Wow\\é"},
        {"the root", "/", std::nullopt, "Z:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windows_path(c.unix_path, c.prefix), c.expected);
    }
}

}  // namespace
}  // namespace morvathen
