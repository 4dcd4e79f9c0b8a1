#include "core/plan/step_kind.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/plan/plan_step.hpp"

namespace morvathen {
namespace {

// The page and the stored progress read these texts: they must not change.
TEST(StepKind, TextForms) {
    const std::pair<StepKind, std::string_view> cases[] = {
        {StepKind::patch, "patch"},          {StepKind::patch_aside, "patchAside"},
        {StepKind::patch_back, "patchBack"}, {StepKind::file, "file"},
        {StepKind::file_aside, "fileAside"}, {StepKind::file_back, "fileBack"},
        {StepKind::realmlist, "realmlist"},  {StepKind::duskglass, "duskglass"},
        {StepKind::setup, "setup"},
    };
    std::set<std::string_view> seen;
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(step_kind_text(kind), text);
        EXPECT_TRUE(seen.insert(step_kind_text(kind)).second);
        EXPECT_EQ(write_record(PlanStep{.kind = kind, .name = "n"}).at("kind"), text);
    }
}

TEST(StepKind, DownloadSteps) {
    for (const auto kind : {StepKind::patch, StepKind::file}) {
        EXPECT_TRUE(is_download_step(PlanStep{.kind = kind})) << step_kind_text(kind);
    }
    for (const auto kind :
         {StepKind::patch_aside, StepKind::patch_back, StepKind::file_aside, StepKind::file_back,
          StepKind::realmlist, StepKind::duskglass, StepKind::setup}) {
        EXPECT_FALSE(is_download_step(PlanStep{.kind = kind})) << step_kind_text(kind);
    }
}

}  // namespace
}  // namespace morvathen
