#include "app/shell/gtk/asset_scheme.hpp"

#include <gio/gio.h>

#include "app/shell/assets/embedded_assets.hpp"
#include "app/shell/gtk/page_origin.hpp"

namespace morvathen::shell {

namespace {

void refuse(WebKitURISchemeRequest* request, const std::string& message) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void answer(WebKitURISchemeRequest* request, const std::string& content_policy) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    if (!uri || !is_page_uri(uri)) {
        refuse(request, "not a page address");
        return;
    }
    auto asset = load_asset(webkit_uri_scheme_request_get_path(request));
    if (!asset) {
        refuse(request, asset.error().chain_text());
        return;
    }
    const auto size = static_cast<gint64>(asset->body.size());
    auto* body = new std::string(std::move(asset->body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
        body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);

    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
    g_object_unref(stream);
    const std::string mime(asset->mime);
    webkit_uri_scheme_response_set_content_type(response, mime.c_str());
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    // fetch() only sees the type through the headers, and the policy must come as a header.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", mime.c_str());
    soup_message_headers_replace(headers, "Content-Security-Policy", content_policy.c_str());
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::string content_policy) {
    webkit_web_context_register_uri_scheme(
        context, k_page_scheme,
        [](WebKitURISchemeRequest* request, gpointer data) {
            answer(request, *static_cast<const std::string*>(data));
        },
        new std::string(std::move(content_policy)),
        [](gpointer data) { delete static_cast<std::string*>(data); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, k_page_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, k_page_scheme);
}

}  // namespace morvathen::shell
