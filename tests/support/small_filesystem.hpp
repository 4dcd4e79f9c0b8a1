#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace morvathen::test {

// A tmpfs of a few bytes mounted on a fresh folder, for a disk that fills up or turns read-only
// under a test. Needs the right to mount (root); `mount` answers null and says why otherwise.
class SmallFilesystem {
public:
    static std::unique_ptr<SmallFilesystem> mount(std::uint64_t bytes, std::string& why_not);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Remounts it read-only; false with the reason in `why_not` when that fails.
    bool make_read_only(std::string& why_not);

private:
    explicit SmallFilesystem(std::filesystem::path path, std::uint64_t bytes);

    std::filesystem::path m_path;
    std::uint64_t m_bytes;
};

}  // namespace morvathen::test
