#include "app/platform/file_identity.hpp"

#include <windows.h>

#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

namespace {

// FILETIME counts 100 ns from 1601; the identity counts nanoseconds from 1970.
constexpr std::int64_t k_epoch_difference = 116444736000000000;

std::int64_t nanoseconds(LARGE_INTEGER time) {
    return (time.QuadPart - k_epoch_difference) * 100;
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    // No share mode is refused, so a running game's open archive still has an identity.
    windows::Handle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
        return std::nullopt;
    }
    FILE_BASIC_INFO basic{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandleEx(handle.get(), FileBasicInfo, &basic, sizeof basic) ||
        !GetFileInformationByHandle(handle.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return FileIdentity{
        .size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
        .modified_ns = nanoseconds(basic.LastWriteTime),
        .changed_ns = nanoseconds(basic.ChangeTime),
        .inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace morvathen::platform
