#include "app/platform/files.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

namespace fs = std::filesystem;

namespace {

// NTFS keeps its folders in its own journal: a rename made with MOVEFILE_WRITE_THROUGH is on the
// disk when it returns, so there is no folder to sync here.
constexpr DWORD k_rename_flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

fs::path temporary_beside(const fs::path& target) {
    static std::atomic<unsigned long> next_write{0};
    fs::path temporary = target;
    temporary +=
        L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++next_write);
    return temporary;
}

// Writes all bytes to the handle and flushes them to the disk.
bool write_and_flush(HANDLE handle, std::string_view content) {
    while (!content.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(handle, content.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        content.remove_prefix(written);
    }
    return FlushFileBuffers(handle) != 0;
}

// Renames the finished temporary file over the target; on failure the temporary goes.
Result<> rename_over(const fs::path& temporary, const fs::path& target, const std::string& what) {
    if (!MoveFileExW(temporary.c_str(), target.c_str(), k_rename_flags)) {
        const auto error = windows::last_error();
        DeleteFileW(temporary.c_str());
        return fail_system(error, what);
    }
    return {};
}

}  // namespace

Result<> replace_file_durably(const fs::path& path, std::string_view content) {
    const std::string what = "cannot write " + path.string();
    TRY_VOID(create_folders_durably(path.parent_path()));
    const fs::path temporary = temporary_beside(path);
    {
        windows::Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            return fail_system(windows::last_error(), what);
        }
        if (!write_and_flush(file.get(), content)) {
            const auto error = windows::last_error();
            file.reset(nullptr);
            DeleteFileW(temporary.c_str());
            return fail_system(error, what);
        }
    }
    return rename_over(temporary, path, what);
}

Result<> copy_file_durably(const fs::path& from, const fs::path& to) {
    const std::string what = "cannot copy " + from.string() + " to " + to.string();
    TRY_VOID(create_folders_durably(to.parent_path()));
    const fs::path temporary = temporary_beside(to);
    if (!CopyFileW(from.c_str(), temporary.c_str(), TRUE)) {
        return fail_system(windows::last_error(), what);
    }
    {
        windows::Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() || !FlushFileBuffers(file.get())) {
            const auto error = windows::last_error();
            file.reset(nullptr);
            DeleteFileW(temporary.c_str());
            return fail_system(error, what);
        }
    }
    return rename_over(temporary, to, what);
}

Result<> move_file_durably(const fs::path& from, const fs::path& to) {
    const std::string what = "cannot move " + from.string() + " to " + to.string();
    TRY_VOID(create_folders_durably(to.parent_path()));
    if (MoveFileExW(from.c_str(), to.c_str(), k_rename_flags)) {
        return {};
    }
    if (GetLastError() != ERROR_NOT_SAME_DEVICE) {
        return fail_system(windows::last_error(), what);
    }
    // Another volume: the copy is on the disk before the original goes.
    TRY_VOID(copy_file_durably(from, to));
    if (!DeleteFileW(from.c_str())) {
        return fail_system(windows::last_error(), what);
    }
    return {};
}

Result<> create_folders_durably(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error)) {
        return {};
    }
    fs::create_directories(folder, error);
    if (error) {
        return fail_system(error, "cannot create " + folder.string());
    }
    return {};
}

// NTFS journals the folder's entries itself, and the renames above wrote through.
Result<> flush_folder(const fs::path&) {
    return {};
}

Result<> remove_durably(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) {
        return {};
    }
    fs::remove_all(path, error);
    if (error) {
        return fail_system(error, "cannot delete " + path.string());
    }
    return {};
}

}  // namespace morvathen::platform
