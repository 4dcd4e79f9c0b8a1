#include "app/platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace morvathen::platform {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() {
    return {errno, std::system_category()};
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Writes all bytes; answers the system's error or nothing.
std::error_code write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const auto written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return last_error();
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

fs::path folder_of(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Flushes a folder's entries (creations, renames, removals in it) to the disk. A folder that
// cannot be opened for reading, or a file system that cannot sync folders (EINVAL), keeps them
// as well as it can: the change itself is made, and saying it failed would only mislead.
std::error_code sync_folder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        return {};
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        return last_error();
    }
    return {};
}

std::error_code sync_path(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return last_error();
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        return last_error();
    }
    return {};
}

// The file a replacement goes to: a link is followed, so that a file the player linked in from
// elsewhere is replaced where it lives and the link stays.
fs::path replacement_target(const fs::path& path) {
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        const fs::path resolved = fs::canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return path;
}

// Writes a new file beside `target` through `fill`, syncs it and renames it over the target,
// then syncs the folder. The new file takes the permissions of the one it replaces, else
// `new_mode` less the process's mask.
Result<> write_replacement(const fs::path& requested,
                           const std::function<std::error_code(int)>& fill, mode_t new_mode) {
    const fs::path target = replacement_target(requested);
    TRY_VOID(create_folders_durably(folder_of(target)));
    std::optional<mode_t> kept_mode;
    if (struct stat old{}; ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        kept_mode = old.st_mode & 07777;
    }
    // A name of its own per write, so that overlapping writes never share a file.
    static std::atomic<unsigned long> next_write{0};
    fs::path temporary = target;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++next_write);
    const auto failed = [&](std::error_code code) {
        ::unlink(temporary.c_str());
        return fail_system(code, "cannot write " + requested.string());
    };

    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                             kept_mode.value_or(new_mode)));
    if (fd.get() < 0) {
        return fail_system(last_error(), "cannot write " + requested.string());
    }
    if (const auto error = fill(fd.get())) {
        return failed(error);
    }
    if ((kept_mode && ::fchmod(fd.get(), *kept_mode) != 0) || ::fsync(fd.get()) != 0) {
        return failed(last_error());
    }
    if (::close(fd.release()) != 0) {
        return failed(last_error());
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return failed(last_error());
    }
    if (const auto error = sync_folder(folder_of(target))) {
        return fail_system(error, "cannot write " + requested.string());
    }
    return {};
}

std::error_code copy_content(int from, int to) {
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const auto got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return last_error();
        }
        if (got == 0) {
            return {};
        }
        if (const auto error =
                write_all(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            return error;
        }
    }
}

}  // namespace

Result<> replace_file_durably(const fs::path& path, std::string_view content) {
    return write_replacement(
        path, [content](int fd) { return write_all(fd, content); }, 0666);
}

Result<> copy_file_durably(const fs::path& from, const fs::path& to) {
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (source.get() < 0 || ::fstat(source.get(), &status) != 0) {
        return fail_system(last_error(), "cannot read " + from.string());
    }
    if (!S_ISREG(status.st_mode)) {
        return fail_system(std::make_error_code(std::errc::invalid_argument),
                           "cannot copy " + from.string() + ": not a file");
    }
    // A new file takes the source's permissions; one replaced keeps its own.
    return write_replacement(
        to, [&source](int fd) { return copy_content(source.get(), fd); }, status.st_mode & 07777);
}

Result<> move_file_durably(const fs::path& from, const fs::path& to) {
    const auto failed = [&](std::error_code code) {
        return fail_system(code, "cannot move " + from.string() + " to " + to.string());
    };
    TRY_VOID(create_folders_durably(folder_of(to)));
    // Whatever the file's writer left in the cache reaches the disk before the new name does.
    if (const auto error = sync_path(from)) {
        return failed(error);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (errno != EXDEV) {
            return failed(last_error());
        }
        // Another file system (a work folder linked in from another disk): the copy is durable
        // before the original goes.
        TRY_VOID(copy_file_durably(from, to));
        if (::unlink(from.c_str()) != 0) {
            return failed(last_error());
        }
        if (const auto error = sync_folder(folder_of(from))) {
            return failed(error);
        }
        return {};
    }
    if (const auto error = sync_folder(folder_of(to))) {
        return failed(error);
    }
    if (folder_of(from) != folder_of(to)) {
        if (const auto error = sync_folder(folder_of(from))) {
            return failed(error);
        }
    }
    return {};
}

Result<> create_folders_durably(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error)) {
        return {};
    }
    const fs::path parent = folder_of(folder);
    if (folder.has_relative_path() && parent != folder) {
        TRY_VOID(create_folders_durably(parent));
    }
    if (::mkdir(folder.c_str(), 0777) != 0) {
        if (errno == EEXIST && fs::is_directory(folder, error)) {
            return {};  // made by someone else meanwhile
        }
        return fail_system(last_error(), "cannot create " + folder.string());
    }
    if (const auto synced = sync_folder(parent)) {
        return fail_system(synced, "cannot create " + folder.string());
    }
    return {};
}

Result<> flush_folder(const fs::path& folder) {
    if (const auto synced = sync_folder(folder)) {
        return fail_system(synced, "cannot write " + folder.string());
    }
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
    if (const auto synced = sync_folder(folder_of(path))) {
        return fail_system(synced, "cannot delete " + path.string());
    }
    return {};
}

}  // namespace morvathen::platform
