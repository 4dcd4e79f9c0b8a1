#include "core/play/wine_bitness.hpp"

#include <gtest/gtest.h>

#include <map>

namespace morvathen {
namespace {

namespace fs = std::filesystem;

TEST(WineBitness, KindFromTheFirstBytes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> head;
        ProgramKind kind;
    };
    const std::vector<Case> cases = {
        {"32-bit ELF", {0x7F, 'E', 'L', 'F', 1, 1}, ProgramKind::elf32},
        {"64-bit ELF", {0x7F, 'E', 'L', 'F', 2, 1}, ProgramKind::elf64},
        {"ELF of no known class", {0x7F, 'E', 'L', 'F', 9}, ProgramKind::other},
        {"script", {'#', '!', '/'}, ProgramKind::script},
        {"truncated ELF", {0x7F, 'E', 'L'}, ProgramKind::other},
        {"empty", {}, ProgramKind::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(program_kind(c.head), c.kind);
    }
}

TEST(WineBitness, A32BitLoaderThatThisSystemRuns) {
    struct Case {
        const char* name;
        fs::path program;
        std::map<fs::path, ProgramKind> files;
        bool system_runs_32bit;
        Wine32 answer;
    };
    using enum ProgramKind;
    const std::map<fs::path, ProgramKind> debian_wine64_only = {{"/usr/bin/wine", script},
                                                                {"/usr/lib/wine/wine64", elf64}};
    const std::map<fs::path, ProgramKind> debian_both = {
        {"/usr/bin/wine", script}, {"/usr/lib/wine/wine64", elf64}, {"/usr/lib/wine/wine", elf32}};
    const std::vector<Case> cases = {
        {"Debian with wine64 alone", "/usr/bin/wine", debian_wine64_only, true, Wine32::missing},
        {"Debian with wine32", "/usr/bin/wine", debian_both, true, Wine32::runs},
        {"Debian with wine32 the system refuses", "/usr/bin/wine", debian_both, false,
         Wine32::refused},
        {"Debian with something else as the 32-bit loader",
         "/usr/bin/wine",
         {{"/usr/bin/wine", script}, {"/usr/lib/wine/wine", other}},
         true,
         Wine32::missing},
        {"a build's 32-bit wine", "/b/bin/wine", {{"/b/bin/wine", elf32}}, true, Wine32::runs},
        {"a build's 32-bit wine the system refuses",
         "/b/bin/wine",
         {{"/b/bin/wine", elf32}},
         false,
         Wine32::refused},
        {"a build's wine64 chosen",
         "/b/bin/wine64",
         {{"/b/bin/wine64", elf64}},
         true,
         Wine32::missing},
        {"a WoW64 build's 64-bit wine",
         "/b/bin/wine",
         {{"/b/bin/wine", elf64}},
         true,
         Wine32::runs},
        {"a wrapper script of the player's",
         "/home/a/run.sh",
         {{"/home/a/run.sh", script}},
         true,
         Wine32::runs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WineProbe probe{
            .kind =
                [&](const fs::path& path) {
                    const auto found = c.files.find(path);
                    return found == c.files.end() ? missing : found->second;
                },
            .runs =
                [&](const fs::path& path) {
                    return c.files.at(path) == elf64 || c.system_runs_32bit;
                },
        };
        EXPECT_EQ(wine_runs_32bit(c.program, probe), c.answer);
    }
}

}  // namespace
}  // namespace morvathen
