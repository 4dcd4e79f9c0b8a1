#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/small_filesystem.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::test {

// A folder nobody can write in, filled first by `fill`: a folder without write permission, or,
// when running as root (whom permissions do not stop), one on a read-only tmpfs. `make` answers
// null and says why when neither can be had.
class ReadOnlyFolder {
public:
    static std::unique_ptr<ReadOnlyFolder> make(
        const std::function<void(const std::filesystem::path&)>& fill, std::string& why_not);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    ReadOnlyFolder() = default;

    std::unique_ptr<SmallFilesystem> m_disk;
    std::unique_ptr<TempDir> m_temp;
    std::filesystem::path m_path;
};

}  // namespace morvathen::test
