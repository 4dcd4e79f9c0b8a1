#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "core/publish/site_plan.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::test {

// A small release folder: two realms with one archive each, a loose file of one realm, a mod
// release on two channels and a launcher package, with a minisign key pair to sign it.
class ReleaseFolder {
public:
    ReleaseFolder();

    const std::filesystem::path& path() const { return m_source.path(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return m_source / relative;
    }
    void write(const std::filesystem::path& relative, std::string_view content) const {
        m_source.write(relative, content);
    }

    // The key files that `minisign -G -W` made.
    std::filesystem::path secret_key_file() const { return m_keys / "key.sec"; }
    std::filesystem::path public_key_file() const { return m_keys / "key.pub"; }
    std::filesystem::path other_secret_key_file() const { return m_keys / "other.sec"; }

    publish::BuildOptions options(const std::string& base) const;

private:
    TempDir m_source;
    TempDir m_keys;
};

// Plans and writes the site as the tool's build does.
Result<> build_site(const ReleaseFolder& release, const std::filesystem::path& site,
                    const std::string& base);

// Every file below a folder: its bytes and modification time, by relative path.
struct FileState {
    std::string bytes;
    std::filesystem::file_time_type modified;
    bool operator==(const FileState&) const = default;
};
std::map<std::string, FileState> folder_state(const std::filesystem::path& folder);

}  // namespace morvathen::test
