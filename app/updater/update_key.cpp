#include "app/updater/update_key.hpp"

#include <cstdlib>

namespace morvathen {

std::string update_pubkey_from_build() {
    std::string pubkey = MORVATHEN_UPDATE_PUBKEY;
#ifdef MORVATHEN_TEST_BUILD
    if (const char* value = std::getenv("MORVATHEN_UPDATE_PUBKEY"); value && *value) {
        pubkey = value;
    }
#endif
    return pubkey;
}

}  // namespace morvathen
