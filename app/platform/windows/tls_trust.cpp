#include "app/platform/tls_trust.hpp"

#include <map>
#include <mutex>

#include "app/platform/windows/wide.hpp"
#include "core/basics/file_bytes.hpp"

namespace morvathen::platform {

namespace {

// Each bundle is read once per process, as the Linux store is; one that does not read is tried
// again at the next request.
Result<std::string> bundle_text(const std::string& bundle) {
    static std::mutex mutex;
    static auto& texts = *new std::map<std::string, std::string>;
    std::lock_guard lock(mutex);
    if (const auto found = texts.find(bundle); found != texts.end()) {
        return found->second;
    }
    auto text = read_whole_file(std::filesystem::path(windows::wide(bundle)));
    if (!text || text->empty()) {
        return fail_message("cannot read the certificates of " + bundle);
    }
    return texts.emplace(bundle, std::move(*text)).first->second;
}

}  // namespace

Result<> trust_certificates(CURL* handle, const std::string& extra_bundle) {
    // Revocation is checked where a certificate names where to ask; a revocation server out of
    // reach (or none named, as for a test site's) does not keep the player from the site. The
    // Linux side checks no revocation at all.
    if (curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS,
                         static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT)) != CURLE_OK) {
        return fail_message("cannot set up the HTTP client's certificate checks");
    }
    // Schannel verifies against Windows' store of root certificates unless given a bundle.
    if (extra_bundle.empty()) {
        return {};
    }
    TRY(std::string text, bundle_text(extra_bundle));
    curl_blob blob{text.data(), text.size(), CURL_BLOB_COPY};
    if (curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob) != CURLE_OK) {
        return fail_message("cannot give the HTTP client the certificates of " + extra_bundle);
    }
    return {};
}

}  // namespace morvathen::platform
