#include "demo/site/site_files.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/basics/file_bytes.hpp"
#include "core/basics/json.hpp"
#include "demo/site/pictures.hpp"

namespace morvathen::demo {

namespace {

constexpr std::string_view k_placeholder = MORVATHEN_DEMO_PLACEHOLDER;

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

Result<std::map<std::string, SiteFile>> make_site_files(const std::string& base,
                                                        const std::filesystem::path& published) {
    std::map<std::string, SiteFile> files;

    // The documents, archives and packages that morvathen-publish wrote at the build.
    std::error_code error;
    if (!std::filesystem::is_directory(published, error)) {
        return fail_message("no published site at " + published.string());
    }
    for (std::filesystem::recursive_directory_iterator it(published, error), end;
         !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        const std::string path = "/" + it->path().lexically_relative(published).generic_string();
        TRY(std::string bytes, read_whole_file(it->path()));
        std::string type = "application/octet-stream";
        if (path.ends_with(".json")) {
            type = "application/json";
            // Published for a placeholder address: this run's loopback address takes its place.
            for (auto at = bytes.find(k_placeholder); at != std::string::npos;
                 at = bytes.find(k_placeholder, at + base.size())) {
                bytes.replace(at, k_placeholder.size(), base);
            }
        } else if (path.ends_with(".zip")) {
            type = "application/zip";
        } else if (path.ends_with(".txt")) {
            type = "text/plain";
        }
        files[path] = {std::move(type), std::move(bytes)};
    }
    if (error) {
        return fail_system(error, "cannot read " + published.string());
    }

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
    return files;
}

}  // namespace morvathen::demo
