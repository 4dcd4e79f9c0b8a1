#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_check.hpp"

namespace morvathen::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return m_path / relative;
    }

private:
    std::filesystem::path m_path;
};

// Writes a file, creating its folders.
void write_file(const std::filesystem::path& path, std::string_view content);
// The whole file, or "<missing>".
std::string read_file(const std::filesystem::path& path);

// Bytes of an executable whose fixed file-version block carries `version`, with `tail` bytes
// of the block left after the signature (16 and more make a usable block).
std::string executable_bytes(std::optional<FileVersion> version, std::size_t tail = 64);

struct ClientOptions {
    std::optional<FileVersion> version = k_client_version;
    bool lichking = true;
    std::string locale = "enUS";
};

// The smallest folder that checks as a 3.3.5a client.
void make_client(const std::filesystem::path& folder, const ClientOptions& options = {});

}  // namespace morvathen::test
