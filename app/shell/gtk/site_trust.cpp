#include "app/shell/gtk/site_trust.hpp"

namespace morvathen {

Result<> trust_site_certificate(WebKitWebView* view, const SiteConfig& site) {
    if (site.ca_file.empty() || site.host.empty()) {
        return {};
    }
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(site.ca_file.c_str(), &error);
    if (!certificate) {
        const std::string reason = error ? error->message : "unreadable";
        g_clear_error(&error);
        return fail_message("the page cannot trust " + site.ca_file + ": " + reason);
    }
    webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view),
                                                      certificate, site.host.c_str());
    g_object_unref(certificate);
    return {};
}

}  // namespace morvathen
