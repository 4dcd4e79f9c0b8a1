#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/basics/json.hpp"
#include "core/basics/record_fields.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen::publish {

// What feed.json says of one loose file of `files/`, by its game-folder path.
struct SourceFile {
    std::string version;
    std::vector<std::string> realms;
    bool requires_duskglass = false;
};

inline constexpr RecordFields k_source_file_fields{
    optional_field("version", &SourceFile::version),
    optional_field("realms", &SourceFile::realms),
    optional_field("requiresDuskglass", &SourceFile::requires_duskglass),
};
static_assert(k_source_file_fields.size() == k_member_count<SourceFile>);

// A release folder's feed.json: the launcher feed's own members, without the addresses, which
// follow from where the tool puts the files; the versions shown for the archives; the loose
// files' realms.
struct SourceFeed {
    std::string realmlist;
    std::vector<RealmDef> realms;
    std::vector<Json> news;
    std::optional<Notice> notice;
    std::map<std::string, SourceFile> files;
    std::map<std::string, std::string> versions;
};

inline constexpr RecordFields k_source_feed_fields{
    required_field("realmlist", &SourceFeed::realmlist),
    required_field("realms", &SourceFeed::realms),
    optional_field("news", &SourceFeed::news),
    optional_field("notice", &SourceFeed::notice),
    optional_field("files", &SourceFeed::files),
    optional_field("versions", &SourceFeed::versions),
};
static_assert(k_source_feed_fields.size() == k_member_count<SourceFeed>);

// A mod channel's release.json: what the release record shows beside the package's facts.
struct ModReleaseNotes {
    std::string date;
    std::string notes;
    std::string source;
    std::string credits;
};

inline constexpr RecordFields k_mod_release_notes_fields{
    optional_field("date", &ModReleaseNotes::date),
    optional_field("notes", &ModReleaseNotes::notes),
    optional_field("source", &ModReleaseNotes::source),
    optional_field("credits", &ModReleaseNotes::credits),
};
static_assert(k_mod_release_notes_fields.size() == k_member_count<ModReleaseNotes>);

// A launcher channel's release.json: the version its packages carry and what is told of it.
struct LauncherReleaseNotes {
    std::string version;
    std::string notes;
    std::string pub_date;
};

inline constexpr RecordFields k_launcher_release_notes_fields{
    required_field("version", &LauncherReleaseNotes::version),
    optional_field("notes", &LauncherReleaseNotes::notes),
    optional_field("pubDate", &LauncherReleaseNotes::pub_date),
};
static_assert(k_launcher_release_notes_fields.size() == k_member_count<LauncherReleaseNotes>);

Result<> read_record(const Json& json, SourceFile& out);
Result<> read_record(const Json& json, SourceFeed& out);
Result<> read_record(const Json& json, ModReleaseNotes& out);
Result<> read_record(const Json& json, LauncherReleaseNotes& out);

}  // namespace morvathen::publish
