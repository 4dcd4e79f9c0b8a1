#include "app/platform/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace morvathen::platform {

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

Result<> write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const auto written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail_system(last_error());
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

void sync_folder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

Result<> replace_file_durably(const std::filesystem::path& path, std::string_view content) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return fail_system(error, "cannot create " + path.parent_path().string());
    }
    // A name of its own per write, so that overlapping saves never write into one file.
    static std::atomic<unsigned long> next_write{0};
    auto temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++next_write);
    const auto fail_with = [&](std::error_code code) {
        ::unlink(temporary.c_str());
        return fail_system(code, "cannot write " + path.string());
    };

    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        return fail_system(last_error(), "cannot write " + path.string());
    }
    if (auto written = write_all(fd.get(), content); !written) {
        return fail_with(written.error().chain().back().code);
    }
    if (::fsync(fd.get()) != 0) {
        return fail_with(last_error());
    }
    if (::close(fd.release()) != 0) {
        return fail_with(last_error());
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail_with(last_error());
    }
    // The rename itself is durable only once the folder is flushed too.
    sync_folder(path.parent_path());
    return {};
}

Result<> move_file_durably(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::create_directories(to.parent_path(), error);
    if (error) {
        return fail_system(error, "cannot create " + to.parent_path().string());
    }
    {
        FileDescriptor fd(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
            return fail_system(last_error(), "cannot write " + to.string());
        }
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return fail_system(last_error(), "cannot write " + to.string());
    }
    sync_folder(to.parent_path());
    return {};
}

}  // namespace morvathen::platform
