#include <windows.h>

#include "app/platform/device_name.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;

WINDOWS_TEST(DeviceNameIsComputerNameOrWindows) {
    struct Case {
        const char* name;
        const wchar_t* value;  // null: unset
        std::string expected;
    };
    const wchar_t lone_surrogate[] = {L'P', L'C', 0xD800, 0};
    const std::vector<Case> cases = {
        {"plain", L"GAMING-PC", "GAMING-PC"},
        {"non-ASCII", L"\u00c9T\u00c9-PC", "\xc3\x89T\xc3\x89-PC"},
        {"unset", nullptr, "Windows"},
        {"not valid Unicode", lone_surrogate, "Windows"},
    };
    for (const auto& c : cases) {
        const windows_tests::CaseScope scope(c.name);
        const windows_tests::ScopedVariable variable(L"COMPUTERNAME", c.value);
        CHECK_EQ(platform::device_name(), c.expected);
    }
}

}  // namespace
