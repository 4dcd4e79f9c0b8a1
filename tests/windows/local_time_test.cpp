#include <windows.h>

#include <vector>

#include "app/platform/local_time.hpp"
#include "app/platform/process_identity.hpp"
#include "app/platform/running_executable.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;

// A wall-clock time read back through the system's own conversion is the instant it names.
WINDOWS_TEST(LocalTimesNameTheInstantsTheSystemShows) {
    const std::vector<LocalDateTime> cases = {
        {2026, 1, 15, 12, 0, 0},
        {2026, 7, 15, 23, 59, 59},
        {2000, 2, 29, 0, 0, 0},
    };
    for (const auto& local : cases) {
        const windows_tests::CaseScope scope(std::to_string(local.year) + "-" +
                                             std::to_string(local.month));
        const auto instants = platform::local_time_instants(local);
        CHECK_EQ(instants.size(), std::size_t{1});
        if (instants.size() != 1) {
            continue;
        }
        const std::int64_t ticks = (instants[0] + 11644473600) * 10000000;
        const FILETIME utc{.dwLowDateTime = static_cast<DWORD>(ticks & 0xffffffff),
                           .dwHighDateTime = static_cast<DWORD>(ticks >> 32)};
        FILETIME local_file{};
        SYSTEMTIME shown{};
        CHECK(FileTimeToLocalFileTime(&utc, &local_file) != 0);
        CHECK(FileTimeToSystemTime(&local_file, &shown) != 0);
        CHECK_EQ(shown.wYear, local.year);
        CHECK_EQ(shown.wDay, local.day);
        CHECK_EQ(shown.wHour, local.hour);
        CHECK_EQ(shown.wSecond, local.second);
    }
    CHECK(platform::local_time_instants({1500, 1, 1, 0, 0, 0}).empty());
}

WINDOWS_TEST(TheRunningProgramIsThisOne) {
    const auto executable = platform::running_executable();
    CHECK(executable.has_value());
    if (executable) {
        CHECK(windows_tests::same_path(*executable, windows_tests::own_program()));
    }
    CHECK_EQ(platform::current_process_id(), std::uint64_t{GetCurrentProcessId()});
}

}  // namespace
