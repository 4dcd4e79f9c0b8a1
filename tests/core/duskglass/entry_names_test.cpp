#include "core/duskglass/entry_names.hpp"

#include <gtest/gtest.h>

#include "core/duskglass/uninstall_list.hpp"

namespace morvathen::duskglass {
namespace {

TEST(EntryNames, ChecksPackageNames) {
    struct Case {
        const char* stored;
        const char* name;  // the checked name, or the detail of "badPackage"
        bool accepted;
    };
    const Case cases[] = {
        {"Sub\\file.txt", "Sub/file.txt", true},
        {"//\\lead.txt", "lead.txt", true},
        {"Duskglass/lamp_extract.exe", "Duskglass/lamp_extract.exe", true},
        {"MistShade.dll", "MistShade.dll", true},
        {"version.dll", "version.dll", true},
        {"Duskglass-Setup.cmd", "Duskglass-Setup.cmd", true},
        {"morvathen/tool.exe", "morvathen/tool.exe", true},
        {"MORVATHEN-helper.DLL", "MORVATHEN-helper.DLL", true},
        {"a..b/c.txt", "a..b/c.txt", true},
        {"notes.exe.txt", "notes.exe.txt", true},
        {"../x.txt", "../x.txt", false},
        {"a/../../x.txt", "a/../../x.txt", false},
        {"C:/x.txt", "C:/x.txt", false},
        {"a/b:c", "a/b:c", false},
        {"readme.exe", "readme.exe", false},
        {"Tools/Run.PS1", "Tools/Run.PS1", false},
        {"mistshade.dll", "mistshade.dll", false},
        {"Duskglass/Lamp_Extract.exe", "Duskglass/Lamp_Extract.exe", false},
        {"///", "", false},
        // Empty and "." components go first, so that the launcher-entry rule sees the name the
        // file system sees.
        {"./Morvathen/hold.txt", "Morvathen/hold.txt", true},
        {".\\morvathen\\backup\\Duskglass-9.9.9\\added.txt",
         "morvathen/backup/Duskglass-9.9.9/added.txt", true},
        {"Duskglass//./lamp_extract.exe", "Duskglass/lamp_extract.exe", true},
        {"./evil.exe", "evil.exe", false},
        {"Duskglass/CON", "Duskglass/CON", false},
        {"aux.txt", "aux.txt", false},
        {"Duskglass/x.txt.", "Duskglass/x.txt.", false},
        {"x.dll ", "x.dll ", false},
        {"Duskglass/x.txt:evil.exe", "Duskglass/x.txt:evil.exe", false},
        {"MORVAT~1/hold.txt", "MORVAT~1/hold.txt", false},
        {"a\x1b[31m.txt", "a\x1b[31m.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto checked = checked_entry_name(c.stored);
        if (c.accepted) {
            ASSERT_TRUE(checked);
            EXPECT_EQ(*checked, c.name);
        } else {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error().full_text(), std::string("badPackage|") + c.name);
        }
    }
}

// Found by fuzz/entry_names: the file system reads a name only up to its first NUL.
TEST(EntryNames, ANameHoldingNulIsRefused) {
    for (const auto& stored : {std::string("Duskglass\0\x16hab\xf6skgm.fx", 22),
                               std::string("Duskglass/tool.dll\0.txt", 23), std::string("\0", 1)}) {
        EXPECT_FALSE(checked_entry_name(stored)) << testing::PrintToString(stored);
    }
}

TEST(EntryNames, UninstallListKeepsItsOrder) {
    EXPECT_EQ(k_uninstall_files.front(), "version.dll");
    EXPECT_EQ(k_uninstall_files[1], "MistShade.dll");
    EXPECT_EQ(k_uninstall_files.back(), "Duskglass-Uninstall.cmd");
}

}  // namespace
}  // namespace morvathen::duskglass
