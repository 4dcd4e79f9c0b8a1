#include "app/platform/write_in_place.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace morvathen::platform {

Result<> write_in_place(const std::filesystem::path& file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) {
    const auto failed = [&](int code) {
        return fail_system({code, std::system_category()}, "cannot write " + file.string());
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return failed(errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto written = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                      static_cast<off_t>(offset + done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            const int code = written < 0 ? errno : EIO;
            ::close(fd);
            return failed(code);
        }
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return failed(code);
    }
    if (::close(fd) != 0) {
        return failed(errno);
    }
    return {};
}

}  // namespace morvathen::platform
