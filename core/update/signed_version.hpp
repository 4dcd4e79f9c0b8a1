#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvathen::update {

// The version a release's signer vouches for: the value of the one `version:<version>` field
// among the space- or tab-separated fields of the signature's trusted comment. Nothing when no
// field names a version, when one names an empty version or when two fields name versions.
std::optional<std::string> signed_version(std::string_view trusted_comment);

}  // namespace morvathen::update
