#include "app/duskglass/package_reader.hpp"

#include <gtest/gtest.h>

#include "tests/support/duskglass_package.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::duskglass {
namespace {

using test::ZipItem;

std::vector<ZipItem> with_library(std::vector<ZipItem> items) {
    items.insert(items.begin(), {"MistShade.dll", "library"});
    return items;
}

std::string failure_text(std::string_view zip) {
    const auto entries = read_package(zip);
    return entries ? "ok" : entries.error().full_text();
}

TEST(PackageReader, ReadsStoredAndDeflatedEntriesInArchiveOrder) {
    const std::string long_text(20000, 'f');
    const auto zip = test::zip_bytes(with_library({{"Sub/", ""},
                                                   {"Sub\\file.txt", long_text, true},
                                                   {"stored.txt", "kept as it is", false},
                                                   {"/lead/slash.txt", "x"},
                                                   {"Duskglass/lamp_extract.exe", "tool"},
                                                   {"morvathen/tool.exe", "ours"},
                                                   {"MorVathen-notes.bat", "ours too"}}));
    const auto entries = read_package(zip);
    ASSERT_THAT(entries, test::IsOk());
    std::vector<std::string> names;
    for (const auto& entry : *entries) {
        names.push_back(entry.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MistShade.dll", "Sub/file.txt", "stored.txt",
                                               "lead/slash.txt", "Duskglass/lamp_extract.exe",
                                               "morvathen/tool.exe", "MorVathen-notes.bat"}));
    EXPECT_EQ((*entries)[1].bytes, long_text);
    EXPECT_EQ((*entries)[2].bytes, "kept as it is");
}

TEST(PackageReader, RefusesUnsafeNamesAndBlockedTypesByName) {
    struct Case {
        const char* stored;
        const char* text;
    };
    const Case cases[] = {
        {"../x.txt", "badPackage|../x.txt"},
        {"C:/x.txt", "badPackage|C:/x.txt"},
        {"a/b:c", "badPackage|a/b:c"},
        {"readme.exe", "badPackage|readme.exe"},
        {"Sub\\..\\x.txt", "badPackage|Sub/../x.txt"},
        {"duskglass/lamp_extract.exe", "badPackage|duskglass/lamp_extract.exe"},
        {"Data/patch.MPQ.dll", "badPackage|Data/patch.MPQ.dll"},
        // Forms Windows reads as another name or as a device.
        {"Duskglass/tool.dll.", "badPackage|Duskglass/tool.dll."},
        {"Duskglass/tool.dll ", "badPackage|Duskglass/tool.dll "},
        {"Duskglass/CON.fx", "badPackage|Duskglass/CON.fx"},
        {"nul", "badPackage|nul"},
        {"Duskglass/com1.txt", "badPackage|Duskglass/com1.txt"},
        {"LPT9/x.txt", "badPackage|LPT9/x.txt"},
        {"MORVAT~1/hold.txt", "badPackage|MORVAT~1/hold.txt"},
        {"Duskglass/what?.txt", "badPackage|Duskglass/what?.txt"},
        // "." components go before the rules: the program-file rule sees the name as written.
        {"./readme.exe", "badPackage|readme.exe"},
        {"Duskglass/./tool.exe", "badPackage|Duskglass/tool.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(failure_text(test::zip_bytes(with_library({{c.stored, "x"}}))), c.text);
    }
}

TEST(PackageReader, RequiresTheEffectLibrary) {
    EXPECT_EQ(failure_text(test::zip_bytes({{"version.dll", "proxy"}, {"MistShade.ini", "x"}})),
              "badPackage|MistShade.dll");
}

TEST(PackageReader, SomethingElseThanAnArchiveIsABadPackage) {
    EXPECT_EQ(failure_text(""), "badPackage|");
    EXPECT_EQ(failure_text("PK\x03\x04 but nothing more"), "badPackage|");
}

TEST(PackageReader, DamagedEntryDataIsTheReadersError) {
    const std::string content = "content whose checksum the archive records";
    std::string zip = test::zip_bytes(with_library({{"notes.txt", content, false}}));
    const auto at = zip.find(content);
    ASSERT_NE(at, std::string::npos);
    zip[at] = 'C';
    const auto entries = read_package(zip);
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.error().first_coded(), nullptr);
    EXPECT_TRUE(entries.error().full_text().starts_with("other|cannot read notes.txt"))
        << entries.error().full_text();
}

}  // namespace
}  // namespace morvathen::duskglass
