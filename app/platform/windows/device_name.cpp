#include "app/platform/device_name.hpp"

#include <windows.h>

#include "app/platform/windows/wide.hpp"
#include "core/account/device_name.hpp"

namespace morvathen::platform {

std::string device_name() {
    // Read as UTF-16: the C runtime's narrow environment is in the ANSI code page.
    std::optional<std::string> computer_name;
    if (const DWORD size = GetEnvironmentVariableW(L"COMPUTERNAME", nullptr, 0); size > 0) {
        std::wstring value(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(L"COMPUTERNAME", value.data(), size);
        if (length < size) {
            value.resize(length);
            computer_name = windows::narrow(value);
        }
    }
    return device_name_from(computer_name, "Windows");
}

}  // namespace morvathen::platform
