#include "demo/release_files/demo_release.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/basics/json.hpp"
#include "core/duskglass/builtin_documents.hpp"
#include "demo/release_files/zip_writer.hpp"

namespace morvathen::demo {

namespace {

constexpr std::size_t k_archive_size = 160 * 1024;

// Two archives per realm (feed.json names them): a realm switch sets two aside and brings two back.
constexpr std::array<std::string_view, 4> k_archives = {"patch-Z.MPQ", "patch-Y.MPQ", "patch-W.MPQ",
                                                        "patch-V.MPQ"};

// Stand-in archive bytes: the archive signature, then bytes that differ per archive.
std::string archive_bytes(std::string_view name, std::size_t size) {
    std::string bytes = "MPQ\x1a";
    std::uint32_t state = 2166136261u;
    for (const char c : name) {
        state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    bytes.reserve(size);
    while (bytes.size() < size) {
        state = state * 1664525u + 1013904223u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

void put_word(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A placeholder Windows library whose fixed file-version block carries the version, as the
// launcher reads an installed mod's version from it.
std::string library_with_version(std::string_view what, const std::array<std::uint16_t, 4>& v) {
    std::string bytes = "MZ";
    bytes += "Morvathen demo placeholder: ";
    bytes += what;
    bytes.append(64, '\0');
    put_word(bytes, 0xFEEF04BDu);
    put_word(bytes, 0x00010000u);
    put_word(bytes, (std::uint32_t{v[0]} << 16) | v[1]);
    put_word(bytes, (std::uint32_t{v[2]} << 16) | v[3]);
    put_word(bytes, (std::uint32_t{v[0]} << 16) | v[1]);
    put_word(bytes, (std::uint32_t{v[2]} << 16) | v[3]);
    bytes.append(32, '\0');
    return bytes;
}

// The shipped MistShade.ini: every setting of the schema at its default.
std::string settings_text(const std::string& version) {
    std::string text = "; Duskglass " + version + " (Morvathen demo package)\r\n[MistShade]\r\n";
    const auto schema = parse_json(duskglass::builtin_schema_text());
    if (!schema || !schema->contains("settings") || !(*schema)["settings"].is_object()) {
        return text;
    }
    for (const auto& [key, setting] : (*schema)["settings"].items()) {
        if (!setting.is_object() || !setting.contains("default")) {
            continue;
        }
        const Json& value = setting["default"];
        std::string written;
        if (value.is_boolean()) {
            written = value.get<bool>() ? "1" : "0";
        } else if (value.is_string()) {
            written = value.get<std::string>();
        } else if (value.is_number()) {
            written = value.dump();
        } else {
            continue;
        }
        text += key + "=" + written + "\r\n";
    }
    return text;
}

std::string regions_text() {
    return "; Places where Duskglass changes its fog\r\n[Region:Dalaran]\r\nDensity=0.3\r\n"
           "[Region:Icecrown]\r\nDensity=1.2\r\n";
}

Result<std::string> release_package(const std::string& version,
                                    const std::array<std::uint16_t, 4>& parts) {
    const std::string settings = settings_text(version);
    return zip_bytes({
        {"version.dll", library_with_version("Duskglass proxy library", parts)},
        {"MistShade.dll", library_with_version("Duskglass effect library", parts)},
        {"MistShade.ini", settings},
        {"MistShade-regions.ini", regions_text()},
        {"Duskglass/defaults/MistShade.ini", settings},
        {"Duskglass/defaults/MistShade-regions.ini", regions_text()},
        {"Duskglass/settings/schema.json", std::string(duskglass::builtin_schema_text())},
        {"Duskglass/settings/presets.json", std::string(duskglass::builtin_presets_text())},
        {"Duskglass/lamp_extract.exe", library_with_version("Duskglass extraction tool", parts)},
        {"Duskglass-Setup.cmd", "@echo Run from the Morvathen launcher.\r\n"},
        {"Duskglass-Uninstall.cmd", "@echo Uninstall from the Morvathen launcher.\r\n"},
        {"README-Duskglass.txt",
         "Duskglass " + version + ": a placeholder package of the Morvathen demo site.\r\n"},
    });
}

}  // namespace

Result<std::map<std::string, std::string>> made_release_files() {
    std::map<std::string, std::string> files;
    for (const auto name : k_archives) {
        files["patches/" + std::string(name)] = archive_bytes(name, k_archive_size);
    }
    files["files/Interface/Morvathen/coldspire-welcome.txt"] =
        "Welcome to Coldspire!\r\nThis file is kept in step by the launcher (a managed file).\r\n";
    // Duskglass: 0.7.0 on the stable channel, 0.7.1 on the test channel.
    const std::vector<std::tuple<std::string, std::string, std::array<std::uint16_t, 4>>> releases =
        {{"stable", "0.7.0", {0, 7, 0, 0}}, {"test", "0.7.1", {0, 7, 1, 0}}};
    for (const auto& [channel, version, parts] : releases) {
        TRY(auto package, release_package(version, parts));
        files["duskglass/" + channel + "/Duskglass-" + version + ".zip"] = std::move(package);
    }
    files["launcher/stable/release.json"] = dump_pretty({{"version", MORVATHEN_VERSION},
                                                         {"notes", "The launcher of the demo."},
                                                         {"pubDate", "2026-12-01T12:00:00Z"}}) +
                                            "\n";
    return files;
}

}  // namespace morvathen::demo
