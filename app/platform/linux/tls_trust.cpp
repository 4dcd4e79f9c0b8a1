#include "app/platform/tls_trust.hpp"

#include <openssl/ssl.h>

#include <mutex>
#include <set>

#include "app/platform/linux/trust_store.hpp"

namespace morvathen::platform {

namespace {

// Each connection's callback finds its bundle's name by address: the names outlive every
// request.
const std::string* kept_name(const std::string& bundle) {
    static std::mutex mutex;
    static auto& names = *new std::set<std::string>;
    std::lock_guard lock(mutex);
    return &*names.insert(bundle).first;
}

// Gives the connection the shared store of the system's and the site's certificates.
CURLcode use_trusted(CURL*, void* ssl_ctx, void* user) {
    const auto store = trust_store(*static_cast<const std::string*>(user));
    if (!store) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), *store);
    return CURLE_OK;
}

}  // namespace

Result<> trust_certificates(CURL* handle, const std::string& extra_bundle) {
    // libcurl reads no bundle of its own: the connection gets the shared store instead.
    const bool set =
        curl_easy_setopt(handle, CURLOPT_CAINFO, static_cast<const char*>(nullptr)) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_CAPATH, static_cast<const char*>(nullptr)) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &use_trusted) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, kept_name(extra_bundle)) == CURLE_OK;
    if (!set) {
        return fail_message("cannot give the HTTP client the trusted certificates");
    }
    return {};
}

}  // namespace morvathen::platform
