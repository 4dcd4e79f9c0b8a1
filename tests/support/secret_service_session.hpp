#pragma once

#include <cstdlib>
#include <string_view>

namespace morvathen::test {

// True inside tests/support/with-keyring.sh ("keyring") or without-secret-service.sh ("none"),
// which say so in MORVATHEN_TEST_SECRET_SERVICE.
inline bool running_under_secret_service(std::string_view session) {
    const char* value = std::getenv("MORVATHEN_TEST_SECRET_SERVICE");
    return value && session == value;
}

}  // namespace morvathen::test
