// A launcher release must hold the launcher's program where the install puts it back.
#include "core/update/package_program.hpp"

#include <gtest/gtest.h>

#include "tests/support/result_matchers.hpp"

namespace morvathen::update {
namespace {

TEST(PackageProgram, HoldsTheProgramAtItsTop) {
    struct Case {
        std::string name;
        std::vector<std::string> entries;
        std::string expected;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {"at the top", {"lib/a.so", "morvathen"}, ""},
        {"missing",
         {"lib/a.so", "share/notes.txt"},
         "the update package has no morvathen at its top"},
        {"one folder too deep",
         {"morvathen-0.2.0/lib/a.so", "morvathen-0.2.0/morvathen"},
         "the update package has no morvathen at its top (it holds morvathen-0.2.0/morvathen, "
         "inside a folder)"},
        {"a name that only ends like it",
         {"old-morvathen"},
         "the update package has no morvathen at its top"},
        {"empty", {}, "the update package has no morvathen at its top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto checked = check_holds_program(c.entries, "morvathen");
        if (c.expected.empty()) {
            EXPECT_THAT(checked, test::IsOk());
        } else {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error().chain_text(), c.expected);
        }
    }
}

}  // namespace
}  // namespace morvathen::update
