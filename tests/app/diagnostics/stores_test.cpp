#include "app/diagnostics/stores.hpp"

#include <gtest/gtest.h>

#include "app/state/app_state.hpp"
#include "core/basics/file_bytes.hpp"
#include "tests/support/diagnostics_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

TEST(DiagnosticStores, WrittenInTheDataFolderAndReadBack) {
    const test::TempDir root;
    const AppState state(root.path() / "data/prefs.json", root.path() / "data/launcher.log",
                         Prefs{}, SiteData{});
    EXPECT_TRUE(load_sent_reports(state).empty());
    EXPECT_TRUE(load_crash_store(state).empty());

    ASSERT_TRUE(save_crash_store(state, {{"b-error", 0}, {"a-error", 12}}));
    EXPECT_EQ(read_whole_file(root.path() / "data/crashes.json").value(),
              R"({"a-error":12,"b-error":0})");
    EXPECT_EQ(load_crash_store(state), (CrashStore{{"a-error", 12}, {"b-error", 0}}));

    const SentReports reports = {{"2|2026-11-06 18:09:30", {41, 1793984000}}};
    ASSERT_TRUE(save_sent_reports(state, reports));
    EXPECT_EQ(load_sent_reports(state), reports);

    root.write("data/reports.json", "{broken");
    EXPECT_TRUE(load_sent_reports(state).empty());
}

}  // namespace
}  // namespace morvathen
