#include "app/updater/package_install.hpp"

#include "app/platform/files.hpp"
#include "app/updater/package_archive.hpp"
#include "core/file_bytes.hpp"

namespace morvathen {

namespace {

namespace fs = std::filesystem;

constexpr auto k_program_permissions = fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec;

// Removes the folder when it goes out of scope.
class StagingFolder {
public:
    explicit StagingFolder(fs::path path) : m_path(std::move(path)) { remove(); }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    ~StagingFolder() { remove(); }
    const fs::path& path() const { return m_path; }

private:
    void remove() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    fs::path m_path;
};

bool is_executable(const fs::path& path) {
    std::error_code error;
    const auto status = fs::status(path, error);
    return !error && (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
}

Result<> stage(const StagingFolder& staging, const fs::path& install_folder,
               const ReleaseFile& file) {
    const fs::path target = staging.path() / file.name;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) {
        return fail_system(error, "cannot create " + target.parent_path().string());
    }
    TRY_VOID(write_file_bytes(target, file.bytes));
    // The launcher itself must stay runnable even when the archive kept no Unix modes.
    if (file.executable || is_executable(install_folder / file.name)) {
        fs::permissions(target, k_program_permissions, error);
        if (error) {
            return fail_system(error, "cannot make " + target.string() + " executable");
        }
    }
    return {};
}

}  // namespace

fs::path staging_folder(const fs::path& install_folder) {
    fs::path folder = install_folder;
    while (!folder.empty() && !folder.has_filename()) {
        folder = folder.parent_path();
    }
    return folder.parent_path() / (folder.filename().string() + ".update-staging");
}

Result<> install_release(std::string_view package_bytes, const fs::path& install_folder) {
    TRY(const auto files, read_release_archive(package_bytes));
    if (files.empty()) {
        return fail_message("the update package is empty");
    }
    const StagingFolder staging(staging_folder(install_folder));
    for (const auto& file : files) {
        TRY_VOID(stage(staging, install_folder, file));
    }
    for (const auto& file : files) {
        TRY_VOID(
            platform::move_file_durably(staging.path() / file.name, install_folder / file.name));
    }
    return {};
}

}  // namespace morvathen
