#pragma once

#include <string>

namespace morvathen {

// Base64 of the minisign public key that verifies launcher releases, from the build; test
// builds let MORVATHEN_UPDATE_PUBKEY override it. Empty when the build has none.
std::string update_pubkey_from_build();

}  // namespace morvathen
