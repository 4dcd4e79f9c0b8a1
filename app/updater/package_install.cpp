#include "app/updater/package_install.hpp"

#include "app/platform/files.hpp"
#include "core/basics/file_bytes.hpp"

namespace morvathen {

namespace {

namespace fs = std::filesystem;

constexpr auto k_program_permissions = fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec;

// A folder beside the installed one, same file system; emptied at first and removed at the end.
class TemporaryFolder {
public:
    explicit TemporaryFolder(fs::path path) : m_path(std::move(path)) { remove(); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { remove(); }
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

fs::path sibling_folder(const fs::path& install_folder, std::string_view suffix) {
    fs::path folder = install_folder;
    while (!folder.empty() && !folder.has_filename()) {
        folder = folder.parent_path();
    }
    return folder.parent_path() / (folder.filename().string() + std::string(suffix));
}

Result<> stage(const TemporaryFolder& staging, const fs::path& install_folder,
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

// Removes `folder` and its parents up to `top` while they are empty.
void remove_empty_folders(fs::path folder, const fs::path& top) {
    std::error_code error;
    while (folder != top && folder.has_relative_path() && fs::is_empty(folder, error) && !error) {
        fs::remove(folder, error);
        folder = folder.parent_path();
    }
}

// Replaces the installed files with the staged ones; a failure puts back every file already
// replaced, from copies kept in `previous`, and removes the files the release added.
Result<> replace_installed(const fs::path& staged, const fs::path& previous,
                           const fs::path& install_folder, const std::vector<ReleaseFile>& files) {
    struct Replaced {
        fs::path name;
        bool had_copy;
    };
    std::vector<Replaced> replaced;
    const auto put_back = [&] {
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
            std::error_code ignored;
            if (it->had_copy) {
                (void)platform::move_file_durably(previous / it->name, install_folder / it->name);
            } else {
                fs::remove(install_folder / it->name, ignored);
                remove_empty_folders((install_folder / it->name).parent_path(), install_folder);
            }
        }
    };
    for (const auto& file : files) {
        const fs::path installed = install_folder / file.name;
        std::error_code error;
        const bool had_copy = fs::is_regular_file(installed, error);
        if (had_copy) {
            fs::create_directories((previous / file.name).parent_path(), error);
            fs::copy_file(installed, previous / file.name, fs::copy_options::overwrite_existing,
                          error);
            if (error) {
                put_back();
                return fail_system(error, "cannot keep a copy of " + installed.string());
            }
        }
        auto moved = platform::move_file_durably(staged / file.name, installed);
        if (!moved) {
            put_back();
            return moved;
        }
        replaced.push_back({file.name, had_copy});
    }
    return {};
}

}  // namespace

fs::path staging_folder(const fs::path& install_folder) {
    return sibling_folder(install_folder, ".update-staging");
}

fs::path previous_files_folder(const fs::path& install_folder) {
    return sibling_folder(install_folder, ".update-previous");
}

Result<> install_release(const std::vector<ReleaseFile>& files, const fs::path& install_folder) {
    if (files.empty()) {
        return fail_message("the update package is empty");
    }
    const TemporaryFolder staging(staging_folder(install_folder));
    for (const auto& file : files) {
        TRY_VOID(stage(staging, install_folder, file));
    }
    const TemporaryFolder previous(previous_files_folder(install_folder));
    return replace_installed(staging.path(), previous.path(), install_folder, files);
}

}  // namespace morvathen
