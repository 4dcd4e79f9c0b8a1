#pragma once

#include <openssl/x509.h>

#include <string>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// The certificates a connection to the site trusts: the system's, where OpenSSL finds them, and
// the site's extra bundle when it names one. Each is read once per process and shared by every
// connection (OpenSSL counts the contexts that hold it), where libcurl would read the system's
// whole bundle again for each connection. The store lives as long as the process.
Result<X509_STORE*> trust_store(const std::string& extra_bundle);

}  // namespace morvathen::platform
