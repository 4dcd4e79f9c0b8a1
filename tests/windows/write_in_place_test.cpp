#include <windows.h>

#include <array>
#include <vector>

#include "app/platform/windows/wide.hpp"
#include "app/platform/write_in_place.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;

constexpr std::array<std::uint8_t, 2> k_bytes = {'A', 'B'};

WINDOWS_TEST(WriteInPlaceChangesOnlyTheBytesAtTheOffset) {
    const windows_tests::TempFolder temp;
    const auto file = temp.path() / "Wow.exe";
    windows_tests::write_file(file, "0123456789");
    CHECK(platform::write_in_place(file, 4, k_bytes).has_value());
    CHECK_EQ(windows_tests::read_file(file), std::string("0123AB6789"));
}

WINDOWS_TEST(WriteInPlaceFailuresNameTheFileOrSayLocked) {
    const windows_tests::TempFolder temp;
    const auto missing = platform::write_in_place(temp.path() / "Wow.exe", 0, k_bytes);
    CHECK(!missing.has_value());
    if (!missing) {
        CHECK_EQ(missing.error().outermost().message,
                 "cannot write " + (temp.path() / "Wow.exe").string());
        CHECK(!missing.error().is_locked());
    }

    // The game holds its program open without sharing writes while it runs.
    const auto running = temp.path() / "running.exe";
    windows_tests::write_file(running, "0123456789");
    {
        const platform::windows::Handle held(CreateFileW(running.c_str(), GENERIC_READ,
                                                         FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        CHECK(held.valid());
        const auto in_use = platform::write_in_place(running, 0, k_bytes);
        CHECK(!in_use.has_value());
        if (!in_use) {
            CHECK_EQ(in_use.error().full_text(), std::string("locked|"));
        }
    }
    CHECK_EQ(windows_tests::read_file(running), std::string("0123456789"));
}

WINDOWS_TEST(SystemErrorsOfRefusalAndSharingReadAsLocked) {
    // Refusals cannot be made on a file here: Wine keeps the read-only flag in the Unix mode
    // bits, which do not stop root, so the mapping is checked on the error codes themselves.
    struct Case {
        const char* name;
        DWORD code;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"access denied", ERROR_ACCESS_DENIED, "locked|"},
        {"sharing violation", ERROR_SHARING_VIOLATION, "locked|"},
        {"lock violation", ERROR_LOCK_VIOLATION, "locked|"},
        {"file not found", ERROR_FILE_NOT_FOUND, "other|cannot write Wow.exe: "},
    };
    for (const auto& c : cases) {
        const windows_tests::CaseScope scope(c.name);
        SetLastError(c.code);
        const auto error = Error::system(platform::windows::last_error(), "cannot write Wow.exe");
        CHECK_EQ(error.full_text().substr(0, c.expected.size()), c.expected);
    }
}

}  // namespace
