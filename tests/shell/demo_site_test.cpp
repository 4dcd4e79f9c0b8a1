// The demo site's child process: stopped within its grace whatever it does, reaped, and
// noticed (told and started again on its port) when it ends while the launcher runs.
#ifdef MORVATHEN_DEMO_BUILD
#include "app/shell/demo/demo_site.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen::demo {
namespace {

namespace fs = std::filesystem;

// Stands in for the site program: `--data FOLDER --port PORT`, its first line as the site's,
// then it waits; told by FOLDER/mode to ignore both its end of input and SIGTERM.
constexpr const char* k_stand_in = R"sh(#!/bin/sh
data=$2
port=$4
[ "$port" = 0 ] && port=40401
stubborn=
if [ "$(cat "$data/mode" 2>/dev/null)" = stubborn ]; then
    stubborn=1
    trap '' TERM
fi
printf '{"base":"https://127.0.0.1:%s","caFile":"%s/ca.pem"}\n' "$port" "$data"
[ -n "$stubborn" ] && exec sleep 600 </dev/null
exec sleep 600
)sh";

bool reaped(std::uint64_t process) {
    return ::waitpid(static_cast<pid_t>(process), nullptr, WNOHANG) == -1 && errno == ECHILD;
}

class DemoSiteProcess : public ::testing::Test {
protected:
    void SetUp() override {
        m_program = m_folder.write("site", k_stand_in);
        fs::permissions(m_program, fs::perms::owner_all);
        fs::create_directories(m_folder / "data");
    }

    Result<std::unique_ptr<DemoSite>> start() {
        auto site = DemoSite::start(m_program, m_folder / "data");
        if (site) {
            (*site)->report_to([this](const std::string& line) {
                std::lock_guard lock(m_mutex);
                m_reports.push_back(line);
            });
        }
        return site;
    }

    std::vector<std::string> reports() {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }

    test::TempDir m_folder;
    fs::path m_program;
    std::mutex m_mutex;
    std::vector<std::string> m_reports;
};

TEST_F(DemoSiteProcess, ASiteThatIgnoresItsStopIsKilledAndReaped) {
    for (const char* mode : {"obedient", "stubborn"}) {
        SCOPED_TRACE(mode);
        m_folder.write("data/mode", mode);
        for (const bool frozen : {false, true}) {
            SCOPED_TRACE(frozen ? "frozen" : "running");
            auto site = start();
            ASSERT_THAT(site, test::IsOk());
            EXPECT_EQ((*site)->site().base, "https://127.0.0.1:40401");
            const auto process = (*site)->process();
            ASSERT_NE(process, 0u);
            if (frozen) {
                ::kill(static_cast<pid_t>(process), SIGSTOP);
            }
            site->reset();
            EXPECT_TRUE(reaped(process)) << "left running or as a zombie";
            EXPECT_TRUE(reports().empty()) << reports().front();
        }
    }
}

TEST_F(DemoSiteProcess, ASiteThatEndsIsToldAndStartedAgainOnItsPort) {
    auto site = start();
    ASSERT_THAT(site, test::IsOk());
    const auto first = (*site)->process();
    ASSERT_NE(first, 0u);
    ::kill(static_cast<pid_t>(first), SIGKILL);

    std::uint64_t second = 0;
    ASSERT_TRUE(test::wait_until([&] {
        second = (*site)->process();
        return second != 0 && second != first;
    })) << "never started again";
    EXPECT_TRUE(reaped(first)) << "the ended site was left as a zombie";
    EXPECT_EQ((*site)->site().base, "https://127.0.0.1:40401");
    ASSERT_TRUE(test::wait_until([&] { return reports().size() >= 2; }));
    const auto told = reports();
    EXPECT_NE(told[0].find("ended with status 137"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("starting it again on port 40401"), std::string::npos) << told[0];
    EXPECT_NE(told[1].find("runs again"), std::string::npos) << told[1];

    site->reset();
    EXPECT_TRUE(reaped(second));
}

TEST_F(DemoSiteProcess, ASiteThatKeepsEndingIsStartedAgainOnlySoOften) {
    auto site = start();
    ASSERT_THAT(site, test::IsOk());
    for (int ends = 0; ends <= DemoSite::k_restart_limit; ++ends) {
        std::uint64_t process = 0;
        ASSERT_TRUE(test::wait_until([&] {
            process = (*site)->process();
            return process != 0;
        })) << "not running after "
            << ends << " ends";
        ::kill(static_cast<pid_t>(process), SIGKILL);
        ASSERT_TRUE(test::wait_until([&] { return (*site)->process() != process; }));
    }
    ASSERT_TRUE(test::wait_until([&] {
        const auto told = reports();
        return !told.empty() && told.back().find("not started again") != std::string::npos;
    })) << (reports().empty() ? "nothing told" : reports().back());
    EXPECT_EQ((*site)->process(), 0u);
}

}  // namespace
}  // namespace morvathen::demo
#endif
