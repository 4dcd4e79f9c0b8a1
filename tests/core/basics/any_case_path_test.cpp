#include "core/basics/any_case_path.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

TEST(AnyCasePath, FindsTheSpellingThatIsThere) {
    const test::TempDir root;
    root.write("DATA/ENUS/RealmList.WTF", "x");
    root.write("DATA/patch-z.mpq", "z");
    fs::create_directories(root / "wtf");
    struct Case {
        const char* relative;
        const char* found;
    };
    const std::vector<Case> cases = {
        {"Data/enUS/realmlist.wtf", "DATA/ENUS/RealmList.WTF"},
        {"DATA/ENUS/RealmList.WTF", "DATA/ENUS/RealmList.WTF"},
        {"data/patch-Z.MPQ", "DATA/patch-z.mpq"},
        // From the first missing name on, the given spelling.
        {"Data/enUS/New/Config.wtf", "DATA/ENUS/New/Config.wtf"},
        {"WTF/Config.wtf", "wtf/Config.wtf"},
        {"Cache", "Cache"},
        {"Data//enUS/", "DATA/ENUS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(path_any_case(root.path(), c.relative), root / c.found);
    }
    EXPECT_EQ(entry_any_case(root.path(), "Data"), root / "DATA");
    EXPECT_EQ(entry_any_case(root.path(), "Missing"), root / "Missing");
    EXPECT_EQ(entry_any_case(root / "nowhere", "Data"), root / "nowhere" / "Data");
}

// Where a case-sensitive disk holds several spellings, the choice never depends on the listing.
TEST(AnyCasePath, TheExactSpellingFirstElseTheFirstInByteOrder) {
    const test::TempDir root;
    for (const char* name : {"data", "Data", "DATA", "dAta"}) {
        root.write(std::string(name) + "/x", name);
    }
    EXPECT_EQ(entry_any_case(root.path(), "data"), root / "data");
    EXPECT_EQ(entry_any_case(root.path(), "dAta"), root / "dAta");
    EXPECT_EQ(entry_any_case(root.path(), "daTA"), root / "DATA");
}

}  // namespace
}  // namespace morvathen
