#include "tests/support/scenario_site.hpp"

#include "core/basics/sha256.hpp"

namespace morvathen::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The stand-in extraction tool, run by /bin/sh as the game's runner: it writes both data files.
constexpr std::string_view k_tool =
    "echo \"extracting ${14}\"\n: > \"$PWD/lampdata.bin\"\n: > \"$PWD/liquiddata.bin\"\n";

}  // namespace

ScenarioSite::ScenarioSite(ScenarioSizes sizes) : m_sizes(sizes) {
    const Json realms = Json::array(
        {{{"id", "morvathen"}, {"name", "Morvathen"}, {"patches", {"patch-Z.MPQ"}}, {"image", "a"}},
         {{"id", "keeper"}, {"name", "Keeper"}, {"patches", {"patch-K.MPQ"}}, {"image", "a"}},
         {{"id", "bare"}, {"name", "Bare"}, {"patches", Json::array()}, {"image", "a"}}});
    m_site.set(
        "/patches/launcher/launcher.json",
        {.body = dump_compact(
             Json{{"realmlist", "logon.test"},
                  {"realms", realms},
                  {"patchesUrl", m_site.base() + "/patches/"},
                  {"duskglass", {{"stable", m_site.base() + "/patches/duskglass/latest.json"}}}})});
    m_archive_digest = sha256_hex(pattern_bytes(0, m_sizes.archive));
    m_moved_digest = sha256_hex(pattern_bytes(0, m_sizes.moved));
    m_site.set("/patches/manifest.json",
               {.body = dump_compact(Json{
                    {"patch-Z.MPQ",
                     {{"version", "1"}, {"sha256", m_archive_digest}, {"size", m_sizes.archive}}},
                    {"patch-K.MPQ",
                     {{"version", "1"}, {"sha256", m_moved_digest}, {"size", m_sizes.moved}}}})});
    m_site.set("/patches/patch-Z.MPQ", {.content_type = "application/octet-stream",
                                        .pattern_size = m_sizes.archive,
                                        .chunk_delay = m_sizes.archive_chunk_delay});

    const std::string settings = "[MistShade]\r\nEnable=1\r\n";
    // Stored, so that it is written as it is: the larger, the longer the install takes.
    const std::string padding = pattern_bytes(7, m_sizes.padding);
    const auto items = [&](const std::string& version, const std::string& tail) {
        return release_items(version, settings,
                             {{"Duskglass/lamp_extract.exe", std::string(k_tool)},
                              {"Duskglass/textures.bin", padding + tail, false}});
    };
    m_old_items = items("0.7.0", "old");
    m_new_items = items("0.7.1", "new");
    const std::string package = zip_bytes(m_new_items);
    m_site.set("/patches/duskglass/latest.json",
               {.body = dump_compact(
                    Json{{"version", "0.7.1"},
                         {"date", "2026-11-06 18:00"},
                         {"url", m_site.base() + "/patches/duskglass/Duskglass-0.7.1.zip"},
                         {"size", package.size()},
                         {"sha256", sha256_hex(package)},
                         {"notes", "n"},
                         {"source", m_site.base() + "/src.zip"},
                         {"credits", "c"}})});
    m_site.set("/patches/duskglass/Duskglass-0.7.1.zip",
               {.content_type = "application/zip",
                .body = package,
                .chunk_delay = m_sizes.package_chunk_delay});
}

HostProcess::Environment RunFolders::environment(const HttpsSite& site) const {
    return {{"MORVATHEN_SITE", site.base()},
            {"MORVATHEN_CA_FILE", site.ca_file().string()},
            {"XDG_CONFIG_HOME", config.string()},
            {"XDG_STATE_HOME", state.string()}};
}

fs::path RunFolders::prefs_file() const {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(config, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename() == "prefs.json") {
            return entry->path();
        }
    }
    return {};
}

void RunFolders::install_old_mod(const ScenarioSite& site) const {
    for (const auto& item : site.old_items()) {
        write_file(game / item.name, item.bytes);
    }
    write_file(game / "Morvathen/duskglass.txt", "0.7.0");
}

std::optional<std::string> set_up_prefs(HostProcess& host, const RunFolders& folders, Json prefs) {
    prefs["gameDir"] = folders.game.string();
    const auto answer = host.call("set_prefs", {{"prefs", prefs}}, 120s);
    if (!answer || !answer->contains("ok")) {
        return "set-up failed: " + (answer ? dump_compact(*answer) : host.transcript());
    }
    return std::nullopt;
}

}  // namespace morvathen::test
