#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace morvathen::test {

// The bytes of a small stand-in for `MistShade.dll`: some leading bytes, then a fixed file
// information block whose product version is major.minor.patch.build.
std::string library_with_version(std::uint16_t major, std::uint16_t minor, std::uint16_t patch,
                                 std::uint16_t build);

// A temporary game folder, removed with everything in it at the end of the test.
class DuskglassFolder {
public:
    DuskglassFolder();
    ~DuskglassFolder();
    DuskglassFolder(const DuskglassFolder&) = delete;
    DuskglassFolder& operator=(const DuskglassFolder&) = delete;

    const std::filesystem::path& path() const { return m_root; }
    std::filesystem::path operator/(std::string_view relative) const { return m_root / relative; }

    // Writes a file below the folder, creating its parent folders.
    void write(std::string_view relative, std::string_view bytes) const;
    std::string read(std::string_view relative) const;
    bool has(std::string_view relative) const;

    // The two libraries, the library carrying `version` ("0.7.0") when given, and a settings
    // file holding `settings`.
    void install_mod(std::string_view version, std::string_view settings = "[MistShade]\r\n") const;

private:
    std::filesystem::path m_root;
};

}  // namespace morvathen::test
