#include "core/update/release_description.hpp"

namespace morvathen::update {

Result<> read_record(const Json& json, ReleasePackage& out) {
    return RecordReader(json)
        .required("url", out.url)
        .required("signature", out.signature)
        .optional("size", out.size)
        .finish();
}

Result<> read_record(const Json& json, ReleaseDescription& out) {
    return RecordReader(json)
        .required("version", out.version)
        .optional("notes", out.notes)
        .optional("pub_date", out.pub_date)
        .required("platforms", out.platforms)
        .finish();
}

}  // namespace morvathen::update
