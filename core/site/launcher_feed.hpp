#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/basics/json.hpp"
#include "core/basics/record_fields.hpp"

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

    bool operator==(const ManagedFile&) const = default;
};

inline constexpr RecordFields k_managed_file_fields{
    required_field("path", &ManagedFile::path),
    required_field("url", &ManagedFile::url),
    required_field("sha256", &ManagedFile::sha256),
    required_field("size", &ManagedFile::size),
    optional_field("version", &ManagedFile::version),
    optional_field("realms", &ManagedFile::realms),
    optional_field("requiresDuskglass", &ManagedFile::requires_duskglass),
};
static_assert(k_managed_file_fields.size() == k_member_count<ManagedFile>);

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

    bool operator==(const RealmDef&) const = default;
};

inline constexpr RecordFields k_realm_fields{
    required_field("id", &RealmDef::id),
    required_field("name", &RealmDef::name),
    optional_field("tagline", &RealmDef::tagline),
    required_field("patches", &RealmDef::patches),
    required_field("image", &RealmDef::image),
    optional_field("accent", &RealmDef::accent),
    optional_field("hidden", &RealmDef::hidden),
    optional_field("minSecurity", &RealmDef::min_security),
    optional_field("managePatches", &RealmDef::manage_patches),
    optional_field("badge", &RealmDef::badge),
    optional_field("backgrounds", &RealmDef::backgrounds),
    optional_field("cacheStamp", &RealmDef::cache_stamp),
};
static_assert(k_realm_fields.size() == k_member_count<RealmDef>);

struct Notice {
    std::string id;
    std::string level;
    Texts text;
    std::optional<std::string> url;

    bool operator==(const Notice&) const = default;
};

inline constexpr RecordFields k_notice_fields{
    required_field("id", &Notice::id),
    optional_field("level", &Notice::level),
    required_field("text", &Notice::text),
    optional_field("url", &Notice::url),
};
static_assert(k_notice_fields.size() == k_member_count<Notice>);

// The small document through which the site steers the launcher.
struct LauncherFeed {
    std::string realmlist;
    std::vector<RealmDef> realms;
    std::string patches_url;
    Texts duskglass;
    std::vector<Json> news;
    std::vector<ManagedFile> files;
    std::optional<Notice> notice;

    bool operator==(const LauncherFeed&) const = default;
};

inline constexpr RecordFields k_launcher_feed_fields{
    required_field("realmlist", &LauncherFeed::realmlist),
    required_field("realms", &LauncherFeed::realms),
    required_field("patchesUrl", &LauncherFeed::patches_url),
    required_field("duskglass", &LauncherFeed::duskglass),
    optional_field("news", &LauncherFeed::news),
    optional_field("files", &LauncherFeed::files),
    optional_field("notice", &LauncherFeed::notice),
};
static_assert(k_launcher_feed_fields.size() == k_member_count<LauncherFeed>);

// One archive of the patch manifest.
struct PatchFeed {
    std::string version;
    std::string sha256;
    std::uint64_t size = 0;

    bool operator==(const PatchFeed&) const = default;
};

inline constexpr RecordFields k_patch_fields{
    required_field("version", &PatchFeed::version),
    required_field("sha256", &PatchFeed::sha256),
    required_field("size", &PatchFeed::size),
};
static_assert(k_patch_fields.size() == k_member_count<PatchFeed>);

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

    bool operator==(const DuskglassFeed&) const = default;
};

inline constexpr RecordFields k_duskglass_release_fields{
    required_field("version", &DuskglassFeed::version),
    required_field("date", &DuskglassFeed::date),
    required_field("url", &DuskglassFeed::url),
    required_field("size", &DuskglassFeed::size),
    required_field("sha256", &DuskglassFeed::sha256),
    required_field("notes", &DuskglassFeed::notes),
    required_field("source", &DuskglassFeed::source),
    required_field("credits", &DuskglassFeed::credits),
};
static_assert(k_duskglass_release_fields.size() == k_member_count<DuskglassFeed>);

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
