#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>

#include "core/basics/error.hpp"

namespace morvathen::demo {

struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// The demo site's own certificate for 127.0.0.1: the launcher trusts it alone.
struct Certificate {
    std::unique_ptr<X509, X509Free> cert;
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::filesystem::path pem;  // the certificate alone, for the launcher to trust
};

// The certificate kept in `folder`, or a new one made and kept there when there is none or it is
// about to expire. The key file is readable by its owner only.
Result<Certificate> load_or_make_certificate(const std::filesystem::path& folder);

}  // namespace morvathen::demo
