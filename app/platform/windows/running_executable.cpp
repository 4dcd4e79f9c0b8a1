#include "app/platform/running_executable.hpp"

#include <windows.h>

#include <string>

namespace morvathen::platform {

std::optional<std::filesystem::path> running_executable() {
    // The answer is cut, with no error on older systems, when the buffer is too small: grow it
    // until the name fits with room to spare.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) {
            return std::nullopt;
        }
        if (length < size - 1) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
    }
    return std::nullopt;
}

}  // namespace morvathen::platform
