#include "core/update/release_description.hpp"

#include "core/basics/record_fields.hpp"

namespace morvathen::update {

namespace {

constexpr RecordFields k_package_fields{
    required_field("url", &ReleasePackage::url),
    required_field("signature", &ReleasePackage::signature),
    optional_field("size", &ReleasePackage::size),
};
static_assert(k_package_fields.size() == k_member_count<ReleasePackage>);

constexpr RecordFields k_description_fields{
    required_field("version", &ReleaseDescription::version),
    optional_field("notes", &ReleaseDescription::notes),
    optional_field("pub_date", &ReleaseDescription::pub_date),
    required_field("platforms", &ReleaseDescription::platforms),
};
static_assert(k_description_fields.size() == k_member_count<ReleaseDescription>);

}  // namespace

Result<> read_record(const Json& json, ReleasePackage& out) {
    return k_package_fields.read(json, out);
}

Result<> read_record(const Json& json, ReleaseDescription& out) {
    return k_description_fields.read(json, out);
}

Json write_record(const ReleasePackage& package) {
    return k_package_fields.write(package);
}

Json write_record(const ReleaseDescription& description) {
    return k_description_fields.write(description);
}

}  // namespace morvathen::update
