#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvathen::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return m_path / relative;
    }
    // Writes bytes exactly below the folder, creating parent folders; answers the file's path.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view content) const;

private:
    std::filesystem::path m_path;
};

// The whole file, or "<missing>".
std::string read_file(const std::filesystem::path& path);
// Writes bytes exactly, creating parent folders.
void write_file(const std::filesystem::path& path, std::string_view content);

}  // namespace morvathen::test
