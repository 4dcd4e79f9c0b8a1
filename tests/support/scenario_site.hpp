#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/basics/json.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::test {

// How large the published files are and how slowly they arrive: large and slow enough for a kill
// to land inside, or small where every call is recorded.
struct ScenarioSizes {
    std::uint64_t archive = 4 * 1000 * 1000;  // patch-Z.MPQ, which a play downloads
    std::uint64_t moved = 1000 * 1000;        // patch-K.MPQ, which a realm switch sets aside
    std::uint64_t padding = 2 * 1000 * 1000;  // the mod's stored textures.bin
    std::chrono::milliseconds archive_chunk_delay{5};
    std::chrono::milliseconds package_chunk_delay{2};
};

// The local site the crash scenarios run against: three realms ("morvathen" needs patch-Z.MPQ,
// "keeper" patch-K.MPQ, "bare" none) and the mod's release 0.7.1, whose 0.7.0 predecessor a
// scenario can put in the game folder first.
class ScenarioSite {
public:
    explicit ScenarioSite(ScenarioSizes sizes = {});

    HttpsSite& site() { return m_site; }
    const ScenarioSizes& sizes() const { return m_sizes; }
    const std::string& archive_digest() const { return m_archive_digest; }
    const std::string& moved_digest() const { return m_moved_digest; }
    const std::vector<ZipItem>& old_items() const { return m_old_items; }
    const std::vector<ZipItem>& new_items() const { return m_new_items; }

private:
    ScenarioSizes m_sizes;
    HttpsSite m_site;
    std::string m_archive_digest;
    std::string m_moved_digest;
    std::vector<ZipItem> m_old_items;
    std::vector<ZipItem> m_new_items;
};

// One run's folders: the game and the host's own configuration and state, kept across hosts.
struct RunFolders {
    TempDir root;
    std::filesystem::path game = root / "game";
    std::filesystem::path config = root / "config";
    std::filesystem::path state = root / "state";

    HostProcess::Environment environment(const HttpsSite& site) const;
    // The preferences file, empty when none was written.
    std::filesystem::path prefs_file() const;
    // The mod's files of version 0.7.0 in the game folder, as an earlier install left them.
    void install_old_mod(const ScenarioSite& site) const;
};

// Sets the game folder and the other `prefs` through `host`; the error when it does not answer ok.
std::optional<std::string> set_up_prefs(HostProcess& host, const RunFolders& folders, Json prefs);

}  // namespace morvathen::test
