#include <windows.h>

#include "app/platform/folders.hpp"
#include "app/platform/windows/known_folders.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;

std::filesystem::path variable_path(const wchar_t* name) {
    wchar_t value[MAX_PATH * 4] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 4);
    return std::wstring(value, length);
}

constexpr const char* k_app_id = "example.morvathen.launcher";

WINDOWS_TEST(DataFolderIsInRoamingAppData) {
    const auto folder = platform::data_folder(k_app_id);
    CHECK(folder.has_value());
    if (folder) {
        CHECK(windows_tests::same_path(*folder, variable_path(L"APPDATA") / k_app_id));
    }
}

WINDOWS_TEST(LogFolderIsInLocalAppData) {
    const auto folder = platform::log_folder(k_app_id);
    CHECK(folder.has_value());
    if (folder) {
        CHECK(
            windows_tests::same_path(*folder, variable_path(L"LOCALAPPDATA") / k_app_id / "logs"));
    }
}

WINDOWS_TEST(UnknownKnownFolderFailsWithItsName) {
    // A folder identifier that no system knows.
    constexpr KNOWNFOLDERID k_unknown = {
        0x1234abcd, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42}};
    const auto folder = platform::windows::known_folder(k_unknown, "Nowhere");
    CHECK(!folder.has_value());
    if (!folder) {
        CHECK_EQ(folder.error().outermost().message,
                 std::string("cannot resolve the known folder Nowhere"));
    }
}

}  // namespace
