#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/basics/json.hpp"

namespace morvathen {

using Texts = std::map<std::string, std::string>;

// One loose file the launcher keeps in the game folder.
struct ManagedFile {
    std::string path;
    std::string url;
    std::string sha256;
    std::uint64_t size = 0;
    std::string version;
    std::vector<std::string> realms;
    bool requires_duskglass = false;
};

struct RealmDef {
    std::string id;
    std::string name;
    Texts tagline;
    std::vector<std::string> patches;
    std::string image;
    std::string accent;
    bool hidden = false;
    std::uint8_t min_security = 0;
    bool manage_patches = true;
    std::optional<std::string> badge;
    std::vector<std::string> backgrounds;
    std::string cache_stamp;
};

struct Notice {
    std::string id;
    std::string level;
    Texts text;
    std::optional<std::string> url;
};

// The small document through which the site steers the launcher.
struct LauncherFeed {
    std::string realmlist;
    std::vector<RealmDef> realms;
    std::string patches_url;
    Texts duskglass;
    std::vector<Json> news;
    std::vector<ManagedFile> files;
    std::optional<Notice> notice;
};

// One archive of the patch manifest.
struct PatchFeed {
    std::string version;
    std::string sha256;
    std::uint64_t size = 0;
};

// Archive file name to its published record; never written to disk.
using PatchManifest = std::map<std::string, PatchFeed>;

// The Duskglass release of one channel.
struct DuskglassFeed {
    std::string version;
    std::string date;
    std::string url;
    std::uint64_t size = 0;
    std::string sha256;
    std::string notes;
    std::string source;
    std::string credits;
};

Result<> read_record(const Json& json, ManagedFile& file);
Result<> read_record(const Json& json, RealmDef& realm);
Result<> read_record(const Json& json, Notice& notice);
// Also fails for a feed without realms: everything after needs at least one.
Result<> read_record(const Json& json, LauncherFeed& feed);
Result<> read_record(const Json& json, PatchFeed& patch);
Result<> read_record(const Json& json, DuskglassFeed& release);

Json write_record(const ManagedFile& file);
Json write_record(const RealmDef& realm);
Json write_record(const Notice& notice);
Json write_record(const LauncherFeed& feed);
Json write_record(const PatchFeed& patch);
Json write_record(const DuskglassFeed& release);

// The release record address of `channel`, else of "stable", else none.
std::optional<std::string> duskglass_address(const LauncherFeed& feed, std::string_view channel);

// The feed compiled into the launcher, for a site at `site` ("https://host").
Result<LauncherFeed> default_launcher_feed(std::string_view site);
// Its stored text (CR LF, one-space indentation), read with the same reader as a fetched feed.
std::string default_launcher_feed_text(std::string_view site);

}  // namespace morvathen
