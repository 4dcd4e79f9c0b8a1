#include "core/publish/release_source.hpp"

namespace morvathen::publish {

Result<> read_record(const Json& json, SourceFile& out) {
    return k_source_file_fields.read(json, out);
}

Result<> read_record(const Json& json, SourceFeed& out) {
    return k_source_feed_fields.read(json, out);
}

Result<> read_record(const Json& json, ModReleaseNotes& out) {
    return k_mod_release_notes_fields.read(json, out);
}

Result<> read_record(const Json& json, LauncherReleaseNotes& out) {
    return k_launcher_release_notes_fields.read(json, out);
}

}  // namespace morvathen::publish
