#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/diagnostics/stores.hpp"
#include "app/state/app_state.hpp"
#include "core/basics/file_bytes.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

constexpr int k_threads = 6;
constexpr int k_rounds = 20;

// Runs `body(thread, round)` on several threads at once.
template <typename F>
void at_once(F body) {
    std::vector<std::jthread> threads;
    for (int t = 0; t < k_threads; ++t) {
        threads.emplace_back([&body, t] {
            for (int round = 0; round < k_rounds; ++round) {
                body(t, round);
            }
        });
    }
}

class OverlappingSaves : public ::testing::Test {
protected:
    std::filesystem::path prefs_file() const { return root.path() / "data/prefs.json"; }
    // The file holds one whole record, the one in memory.
    void expect_file_matches_memory() {
        const auto text = read_whole_file(prefs_file());
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, prefs_file_text(state.prefs()));
        std::size_t leftovers = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root.path() / "data")) {
            leftovers += entry.path().filename().string().find(".tmp") != std::string::npos;
        }
        EXPECT_EQ(leftovers, 0U);
    }

    test::TempDir root;
    AppState state{root.path() / "data/prefs.json", root.path() / "data/launcher.log", Prefs{},
                   SiteData{}};
};

TEST_F(OverlappingSaves, EveryPrefsSaveSucceedsAndTheFileMatchesMemory) {
    std::atomic<int> failures{0};
    at_once([&](int t, int round) {
        Prefs prefs;
        prefs.download_limit = static_cast<std::uint64_t>(t * 1000 + round);
        prefs.account_name =
            std::string(static_cast<std::size_t>(round * 50), static_cast<char>('a' + t));
        failures += !state.save_prefs(prefs);
    });
    EXPECT_EQ(failures, 0);
    expect_file_matches_memory();
}

TEST_F(OverlappingSaves, ChangesOfPrefsMadeAtOnceAllLast) {
    std::atomic<int> failures{0};
    at_once([&](int t, int) {
        failures += !state.update_prefs([t](Prefs& prefs) -> Result<> {
            prefs.download_limit += 1;
            if (t == 0) {
                prefs.security = static_cast<std::uint8_t>(prefs.security.value_or(0) + 1);
            }
            return {};
        });
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(state.prefs().download_limit, static_cast<std::uint64_t>(k_threads * k_rounds));
    EXPECT_EQ(state.prefs().security, k_rounds);
    expect_file_matches_memory();

    // A change that fails saves nothing.
    const auto before = state.prefs();
    EXPECT_FALSE(state.update_prefs([](Prefs& prefs) -> Result<> {
        prefs.download_limit = 1;
        return fail_message("refused");
    }));
    EXPECT_EQ(state.prefs(), before);
    expect_file_matches_memory();
}

TEST_F(OverlappingSaves, ReportMarksAddedAtOnceAreAllKept) {
    std::atomic<int> failures{0};
    at_once([&](int t, int round) {
        const std::string key = std::to_string(t) + "|" + std::to_string(round);
        failures += !update_sent_reports(state, [&](SentReports& sent) {
            sent[key] = SentReport{.id = static_cast<std::uint64_t>(t * 100 + round), .sent_at = 1};
        });
        failures += !save_crash_store(state, {{key, 1}});
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(load_sent_reports(state).size(), static_cast<std::size_t>(k_threads * k_rounds));
    EXPECT_EQ(load_crash_store(state).size(), 1U);
}

}  // namespace
}  // namespace morvathen
