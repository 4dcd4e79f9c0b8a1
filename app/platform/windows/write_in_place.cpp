#include "app/platform/write_in_place.hpp"

#include <windows.h>

#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

Result<> write_in_place(const std::filesystem::path& file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) {
    const auto failed = [&] {
        return fail_system(windows::last_error(), "cannot write " + file.string());
    };
    windows::Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
        return failed();
    }
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(handle.get(), position, nullptr, FILE_BEGIN)) {
        return failed();
    }
    DWORD written = 0;
    if (!WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                   nullptr) ||
        written != bytes.size()) {
        return failed();
    }
    if (!FlushFileBuffers(handle.get())) {
        return failed();
    }
    return {};
}

}  // namespace morvathen::platform
