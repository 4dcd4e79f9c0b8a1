#include "demo/site/site_files.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/basics/json.hpp"
#include "core/basics/sha256.hpp"
#include "core/duskglass/builtin_documents.hpp"
#include "demo/site/pictures.hpp"
#include "demo/site/zip_writer.hpp"

namespace morvathen::demo {

namespace {

constexpr std::size_t k_archive_size = 160 * 1024;

struct Archive {
    const char* name;
    const char* version;
};

// Two archives per realm: a realm switch sets two aside and brings two back.
const std::vector<std::pair<std::string, std::vector<Archive>>>& realm_archives() {
    static const std::vector<std::pair<std::string, std::vector<Archive>>> archives = {
        {"morvathen", {{"patch-Z.MPQ", "2026-12-01 18:00"}, {"patch-Y.MPQ", "2026-11-20 12:00"}}},
        {"coldspire", {{"patch-W.MPQ", "2026-12-08 20:30"}, {"patch-V.MPQ", "2026-11-28 09:15"}}},
    };
    return archives;
}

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

// The community posts in English and French, each post in one of them: a post is never given
// again in the other language beside itself. The newest post of each realm, which the Play
// view's cards show, is in English.
struct Post {
    std::string id;
    std::string title;
    std::string date;
    std::string realm;  // empty: every realm
    std::string markdown;
    int picture = -1;  // index of a news picture, or none
};

std::vector<Post> announcements() {
    return {
        {"a12", "Winter's Veil comes to Morvathen", "2026-12-12T18:00:00Z", "morvathen",
         "The **Feast of Winter Veil** starts on Monday.\n\n- presents under the tree in "
         "Ironforge and Orgrimmar\n- Greatfather Winter visits every capital\n- a new "
         "cosmetic mount from the *Smokywood Pastures* vendor\n\nHave fun, and stay warm.",
         0},
        {"a11", "Winter's Veil on Coldspire", "2026-12-11T17:30:00Z", "coldspire",
         "The **Feast of Winter Veil** starts on Monday on Coldspire too.\n\n1. presents "
         "under the tree\n2. new daily quests\n3. a Coldspire tabard\n\nHappy holidays!",
         1},
        {"a10", "Maintenance on Thursday", "2026-12-10T09:00:00Z", "",
         "Both realms restart on **Thursday at 06:00 UTC** for about an hour. The launcher "
         "will download the new patch archives by itself when you next press Play.",
         -1},
        {"a8", "Arena season 3 ends", "2026-12-06T20:00:00Z", "morvathen",
         "Season 3 ends on the 20th. Titles are handed out the day after.\n\n"
         "| Bracket | Cut-off |\n|---|---|\n| 2v2 | 2150 |\n| 3v3 | 2200 |\n| 5v5 | 2050 |",
         2},
        {"a7", "Duskglass 0.7.1 on the test channel", "2026-12-01T12:00:00Z", "",
         "Duskglass **0.7.1** is on the *test* channel: choose it under Settings to try it, "
         "and use Rollback in Graphics if you want 0.7.0 back.",
         3},
        {"a6", "Nouvelle carte des donjons", "2026-11-25T15:00:00Z", "coldspire",
         "Une carte des donjons de Coldspire est en ligne, avec les niveaux conseillés.", 1},
        {"a5", "Welcome to the demo", "2026-11-20T10:00:00Z", "",
         "This is the launcher's **demo site**: everything here is made up, served from your "
         "own machine. Sign in as `demo` with the password `demo`, or as `guardian` "
         "(password `demo`, authenticator code `123456`).",
         0},
    };
}

std::vector<Post> changelog() {
    return {
        {"c6", "Patch 2026-12-08", "2026-12-08T20:30:00Z", "coldspire",
         "- Frost Wyrm drakes drop their reins again\n- fixed the quest *The Cold Hearth*\n"
         "- talents: Frost Mages gain 3% haste from *Ice Floes*",
         1},
        {"c5", "Fixes of 2026-12-01", "2026-12-01T18:00:00Z", "morvathen",
         "- Northrend bags sell again\n- fixed the quest *The Lich King Trembles*", -1},
        {"c4", "Patch 2026-11-28", "2026-11-28T09:15:00Z", "coldspire",
         "- new dungeon: **The Shattered Spire** (level 80, five players)", 2},
        {"c3", "Correctifs du 2026-11-20", "2026-11-20T12:00:00Z", "morvathen",
         "- Joug-d'hiver commence désormais toutes les 2 h 30\n- correction du trajet des "
         "familiers dans Ulduar",
         -1},
        {"c2", "Correctifs du 2026-11-12", "2026-11-12T08:00:00Z", "",
         "- la banque de guilde garde l'ordre des onglets", -1},
        {"c1", "Patch 2026-11-05", "2026-11-05T08:00:00Z", "",
         "- first release of the launcher on both realms", 3},
    };
}

const std::vector<std::string>& picture_captions() {
    static const std::vector<std::string> captions = {"Winter Veil", "Coldspire", "The Arena",
                                                      "Duskglass"};
    return captions;
}

Json post_json(const Post& post, const std::string& base) {
    Json images = Json::array();
    if (post.picture >= 0) {
        images.push_back({{"url", base + "/news/picture-" + std::to_string(post.picture) + ".svg"},
                          {"width", k_picture_width},
                          {"height", k_picture_height}});
    }
    return {{"id", post.id},
            {"title", post.title},
            {"date", post.date},
            {"realm", post.realm.empty() ? Json(nullptr) : Json(post.realm)},
            {"url", base + "/#news-" + post.id},
            {"markdown", post.markdown},
            {"images", std::move(images)}};
}

constexpr std::size_t k_posts_per_page = 3;

// The posts' pages: the first goes into news.json, the others into `<kind>-<n>.json`.
std::vector<Json> pages_of(const std::vector<Post>& posts, const std::string& base) {
    std::vector<Json> pages;
    for (std::size_t first = 0; first < posts.size(); first += k_posts_per_page) {
        Json page = Json::array();
        for (std::size_t i = first; i < std::min(posts.size(), first + k_posts_per_page); ++i) {
            page.push_back(post_json(posts[i], base));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

SiteFile json_file(const Json& document) {
    return {"application/json", dump_pretty(document)};
}

}  // namespace

std::map<std::string, SiteFile> make_site_files(const std::string& base) {
    std::map<std::string, SiteFile> files;

    // The patch archives and their manifest.
    Json manifest = Json::object();
    Json realms = Json::array();
    for (const auto& [realm, archives] : realm_archives()) {
        Json names = Json::array();
        for (const auto& archive : archives) {
            std::string bytes = archive_bytes(archive.name, k_archive_size);
            manifest[archive.name] = {{"version", archive.version},
                                      {"sha256", sha256_hex(bytes)},
                                      {"size", bytes.size()}};
            files["/patches/" + std::string(archive.name)] = {"application/octet-stream",
                                                              std::move(bytes)};
            names.push_back(archive.name);
        }
        const bool first = realm == "morvathen";
        realms.push_back({
            {"id", realm},
            {"name", first ? "Morvathen" : "Coldspire"},
            {"tagline", first
                            ? Json{{"en", "Wrath of the Lich King, as it was, polished"},
                                   {"fr", "Wrath of the Lich King, fidèle et peaufiné"}}
                            : Json{{"en", "WotLK+: new spells, items and a progressive world"},
                                   {"fr", "WotLK+ : nouveaux sorts, objets et monde progressif"}}},
            {"patches", std::move(names)},
            {"image", first ? "realms/morvathen.webp" : "realms/coldspire.webp"},
            {"accent", first ? "gold" : "ice"},
            {"badge", first ? Json(nullptr) : Json("WotLK+")},
        });
    }
    files["/patches/manifest.json"] = json_file(manifest);

    // A loose file the launcher keeps in the game folder for Coldspire only.
    const std::string welcome =
        "Welcome to Coldspire!\r\nThis file is kept in step by the launcher (a managed file).\r\n";
    files["/patches/files/coldspire-welcome.txt"] = {"text/plain", welcome};

    // Duskglass: 0.7.0 on the stable channel, 0.7.1 on the test channel.
    const std::vector<
        std::tuple<std::string, std::string, std::array<std::uint16_t, 4>, std::string>>
        releases = {{"latest", "0.7.0", {0, 7, 0, 0}, "2026-11-06 18:00"},
                    {"test", "0.7.1", {0, 7, 1, 0}, "2026-12-01 12:00"}};
    for (const auto& [channel, version, parts, date] : releases) {
        auto package = release_package(version, parts);
        if (!package) {
            continue;
        }
        const std::string path = "/patches/duskglass/Duskglass-" + version + ".zip";
        files["/patches/duskglass/" + channel + ".json"] = json_file({
            {"version", version},
            {"date", date},
            {"url", base + path},
            {"size", package->size()},
            {"sha256", sha256_hex(*package)},
            {"notes", channel == "test" ? "Softer lamp light; the fog follows the weather."
                                        : "Volumetric fog and lamp light for the demo."},
            {"source", base + "/#duskglass-source"},
            {"credits", "Duskglass by the Morvathen demo team"},
        });
        files[path] = {"application/zip", std::move(*package)};
    }

    files["/patches/launcher/launcher.json"] = json_file({
        {"realmlist", "logon.morvathen.example"},
        {"realms", std::move(realms)},
        {"patchesUrl", base + "/patches/"},
        {"duskglass",
         {{"stable", base + "/patches/duskglass/latest.json"},
          {"test", base + "/patches/duskglass/test.json"}}},
        {"files", Json::array({{{"path", "Interface/Morvathen/coldspire-welcome.txt"},
                                {"url", base + "/patches/files/coldspire-welcome.txt"},
                                {"sha256", sha256_hex(welcome)},
                                {"size", welcome.size()},
                                {"version", "1"},
                                {"realms", Json::array({"coldspire"})}}})},
        {"notice",
         {{"id", "demo-site"},
          {"level", "info"},
          {"text",
           {{"en", "This is the demo site: sign in as demo / demo and try everything."},
            {"fr", "Ceci est le site de démonstration : connectez-vous avec demo / demo."}}},
          {"url", base + "/"}}},
    });

    // News, several pages of each kind, with pictures of our own.
    const auto announcement_pages = pages_of(announcements(), base);
    const auto changelog_pages = pages_of(changelog(), base);
    files["/patches/launcher/news.json"] = json_file({
        {"announcements", announcement_pages.front()},
        {"changelog", changelog_pages.front()},
        {"pages",
         {{"announcements", announcement_pages.size()}, {"changelog", changelog_pages.size()}}},
        {"updated", "2026-12-12T18:00:00Z"},
    });
    for (std::size_t page = 1; page < announcement_pages.size(); ++page) {
        files["/patches/launcher/announcements-" + std::to_string(page + 1) + ".json"] =
            json_file({{"posts", announcement_pages[page]}});
    }
    for (std::size_t page = 1; page < changelog_pages.size(); ++page) {
        files["/patches/launcher/changelog-" + std::to_string(page + 1) + ".json"] =
            json_file({{"posts", changelog_pages[page]}});
    }
    for (std::size_t i = 0; i < picture_captions().size(); ++i) {
        files["/news/picture-" + std::to_string(i) + ".svg"] = {
            "image/svg+xml", news_picture(static_cast<unsigned>(i), picture_captions()[i])};
    }

    // The launcher is up to date: the release described is the running one.
    const Json update = {{"version", MORVATHEN_VERSION},
                         {"notes", "The launcher of the demo."},
                         {"pub_date", "2026-12-01T12:00:00Z"},
                         {"platforms", Json::object()}};
    files["/patches/launcher/update.json"] = json_file(update);
    files["/patches/launcher/update-test.json"] = json_file(update);
    return files;
}

}  // namespace morvathen::demo
