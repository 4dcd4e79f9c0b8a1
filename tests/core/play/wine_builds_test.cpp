#include "core/play/wine_builds.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

// A home folder laid out as the game managers leave it.
class WineBuilds : public ::testing::Test {
protected:
    fs::path program(const fs::path& relative, bool executable = true) {
        const auto path = m_home.write(relative, "#!/bin/sh\n");
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
        return path;
    }
    // Only programs of the fake tree count, whatever this machine has installed.
    std::vector<WineBuild> find(std::string_view path_variable = "") {
        const auto inside = [this](const fs::path& candidate) {
            std::error_code error;
            return candidate.string().starts_with(m_home.path().string()) &&
                   fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0;
        };
        return find_wine_builds(m_home.path(), path_variable, inside);
    }

    test::TempDir m_home;
};

TEST_F(WineBuilds, FindsTheBuildsOfTheGameManagersByTheirProgram) {
    const auto system = program("usr/bin/wine");
    const auto lutris = program(".local/share/lutris/runners/wine/lutris-GE-8-26-x86_64/bin/wine");
    const auto bottles = program(".local/share/bottles/runners/caffe-7.20/bin/wine64");
    const auto proton = program(".local/share/Steam/steamapps/common/Proton 8.0/files/bin/wine");
    const auto old_proton =
        program(".local/share/Steam/steamapps/common/Proton 4.11/dist/bin/wine");
    const auto ge = program(".local/share/Steam/compatibilitytools.d/GE-Proton9-4/files/bin/wine");
    program(".local/share/Steam/steamapps/common/Some Game/files/bin/wine");        // not a Proton
    program(".local/share/lutris/runners/wine/broken/bin/wine", false);             // not runnable
    fs::create_directories(m_home / ".local/share/lutris/runners/wine/empty/bin");  // no program
    program(".config/heroic/tools/wine/Wine-GE/lib/wine");                          // not in bin
    // ~/.steam/root leads to the same Steam folder: each build once.
    fs::create_directories(m_home / ".steam");
    fs::create_directory_symlink(m_home / ".local/share/Steam", m_home / ".steam/root");

    const std::vector<WineBuild> expected = {
        {"system", system.string(), system},   {"wine", "lutris-GE-8-26-x86_64", lutris},
        {"wine", "caffe-7.20", bottles},       {"proton", "GE-Proton9-4", ge},
        {"proton", "Proton 4.11", old_proton}, {"proton", "Proton 8.0", proton},
    };
    EXPECT_EQ(find((m_home / "usr/bin").string()), expected);
}

TEST_F(WineBuilds, NothingInstalled) {
    EXPECT_EQ(find(), std::vector<WineBuild>{});
    EXPECT_EQ(write_value(std::vector<WineBuild>{{"proton", "P", "/p/files/bin/wine"}}),
              Json::parse(R"([{"kind":"proton","name":"P","path":"/p/files/bin/wine"}])"));
}

}  // namespace
}  // namespace morvathen
