#include "tests/support/small_filesystem.hpp"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "tests/support/temp_dir.hpp"

namespace morvathen::test {

namespace {

std::string options(std::uint64_t bytes) {
    return "size=" + std::to_string(bytes) + ",mode=0755";
}

}  // namespace

std::unique_ptr<SmallFilesystem> SmallFilesystem::mount(std::uint64_t bytes, std::string& why_not) {
    TempDir probe;  // a unique name; the mount point itself outlives it
    const auto path = probe.path().string() + "-fs";
    std::error_code error;
    std::filesystem::create_directory(path, error);
    if (error) {
        why_not = "cannot make " + path + ": " + error.message();
        return nullptr;
    }
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options(bytes).c_str()) != 0) {
        why_not = "cannot mount a tmpfs on " + path + ": " + std::strerror(errno);
        std::filesystem::remove(path, error);
        return nullptr;
    }
    return std::unique_ptr<SmallFilesystem>(new SmallFilesystem(path, bytes));
}

SmallFilesystem::SmallFilesystem(std::filesystem::path path, std::uint64_t bytes)
    : m_path(std::move(path)), m_bytes(bytes) {}

SmallFilesystem::~SmallFilesystem() {
    ::umount2(m_path.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

bool SmallFilesystem::make_read_only(std::string& why_not) {
    if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                options(m_bytes).c_str()) != 0) {
        why_not = "cannot remount " + m_path.string() + " read-only: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace morvathen::test
