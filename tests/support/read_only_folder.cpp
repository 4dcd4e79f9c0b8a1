#include "tests/support/read_only_folder.hpp"

#include <unistd.h>

#include <fstream>

namespace morvathen::test {

namespace fs = std::filesystem;

std::unique_ptr<ReadOnlyFolder> ReadOnlyFolder::make(
    const std::function<void(const fs::path&)>& fill, std::string& why_not) {
    std::unique_ptr<ReadOnlyFolder> folder(new ReadOnlyFolder);
    if (::geteuid() == 0) {
        folder->m_disk = SmallFilesystem::mount(1 << 20, why_not);
        if (!folder->m_disk) {
            why_not = "running as root without a read-only filesystem: " + why_not;
            return nullptr;
        }
        folder->m_path = folder->m_disk->path() / "folder";
        fs::create_directory(folder->m_path);
        fill(folder->m_path);
        if (!folder->m_disk->make_read_only(why_not)) {
            return nullptr;
        }
        return folder;
    }
    folder->m_temp = std::make_unique<TempDir>();
    folder->m_path = *folder->m_temp / "folder";
    fs::create_directory(folder->m_path);
    fill(folder->m_path);
    fs::permissions(folder->m_path,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto probe = folder->m_path / "probe";
    if (std::ofstream(probe)) {
        fs::remove(probe);
        why_not = "permissions do not stop this user";
        return nullptr;
    }
    return folder;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (m_temp) {
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

}  // namespace morvathen::test
