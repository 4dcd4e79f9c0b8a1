#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/basics/json.hpp"

namespace morvathen::update {

// Where one system's package of a release lies, its minisign signature file as Base64 and,
// in newer descriptions, its exact length in bytes.
struct ReleasePackage {
    std::string url;
    std::string signature;
    std::optional<std::uint64_t> size;
};

// The site's description of the newest launcher release, with one package per system
// ("linux-x86_64", ...).
struct ReleaseDescription {
    std::string version;
    std::string notes;
    std::string pub_date;
    std::map<std::string, ReleasePackage> platforms;
};

Result<> read_record(const Json& json, ReleasePackage& out);
Result<> read_record(const Json& json, ReleaseDescription& out);
Json write_record(const ReleasePackage& package);
Json write_record(const ReleaseDescription& description);

}  // namespace morvathen::update
