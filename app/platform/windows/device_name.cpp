#include "app/platform/device_name.hpp"

#include <windows.h>

#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

std::string device_name() {
    const DWORD size = GetEnvironmentVariableW(L"COMPUTERNAME", nullptr, 0);
    if (size == 0) {
        return "Windows";
    }
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"COMPUTERNAME", value.data(), size);
    if (length == 0 || length >= size) {
        return "Windows";
    }
    value.resize(length);
    return windows::narrow(value).value_or("Windows");
}

}  // namespace morvathen::platform
