#include "app/account/account_request.hpp"

#include "app/site/site_client.hpp"

namespace morvathen {

namespace {

// The site's answers are a few hundred bytes; more is not an answer we understand.
constexpr std::size_t k_answer_max_bytes = std::size_t{1} << 20;

}  // namespace

Error unreadable_answer(const SiteConfig& site) {
    return Error::coded("other", site.host);
}

bool has_code(const Error& error, std::string_view code) {
    const auto* coded = error.first_coded();
    return coded && coded->message == code;
}

Result<SiteReply> post_to_account_endpoint(const SiteConfig& site, std::string_view path,
                                           const Json& body) {
    TRY(auto request,
        site::SiteRequest::open(site, site.base + std::string(path), site::RequestKind::account));
    // The body carries a password or the token: no redirect may send it in the clear.
    curl_easy_setopt(request.handle(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
    request.set_json_body(dump_compact(body));
    SiteReply reply;
    request.on_body([&reply](std::string_view chunk) -> Result<> {
        if (chunk.size() > k_answer_max_bytes - reply.body.size()) {
            return fail_message("answer too long");
        }
        reply.body += chunk;
        return {};
    });
    auto status = request.perform();
    if (!status) {
        if (has_code(status.error(), "offline")) {
            return fail(std::move(status.error()));
        }
        // A response began but its body could not be read whole.
        return fail(unreadable_answer(site));
    }
    reply.status = *status;
    return reply;
}

Result<Answer> account_request(const SiteConfig& site, std::string_view path, const Json& body) {
    TRY(const SiteReply reply, post_to_account_endpoint(site, path, body));
    auto answer = read_answer(reply.body);
    if (!answer) {
        return fail(unreadable_answer(site));
    }
    if (answer->error) {
        return fail(answer_error(*answer->error));
    }
    return std::move(*answer);
}

}  // namespace morvathen
