#pragma once

#include <curl/curl.h>

#include <string>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// Makes the connections of a request trust the certificates the system trusts and, when
// `extra_bundle` names a PEM file, those in it. On Windows the system's TLS verifies against the
// system's store alone, or against the bundle alone when one is named (test builds and the demo
// name one; a real site's build does not).
Result<> trust_certificates(CURL* handle, const std::string& extra_bundle);

}  // namespace morvathen::platform
