#include "app/site/report_post.hpp"

#include "app/site/site_client.hpp"

namespace morvathen::site {

namespace {

// The site's answers are a few bytes; more is not an answer we understand.
constexpr std::size_t k_answer_max_bytes = std::size_t{1} << 20;

std::optional<std::uint64_t> assigned_id(const Json& answer) {
    if (!answer.is_object()) {
        return std::nullopt;
    }
    const auto id = answer.find("id");
    if (id == answer.end()) {
        return std::nullopt;
    }
    if (id->is_number_unsigned()) {
        return id->get<std::uint64_t>();
    }
    if (id->is_number_integer() && id->get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(id->get<std::int64_t>());
    }
    return std::nullopt;
}

}  // namespace

Result<std::uint64_t> post_report(const SiteConfig& site, std::string_view path, const Json& body,
                                  ReportKind kind) {
    const auto request_kind =
        kind == ReportKind::crash ? RequestKind::crash_report : RequestKind::problem_report;
    TRY(auto request, SiteRequest::open(site, site.base + std::string(path), request_kind));
    request.set_json_body(dump_compact(body));
    std::string text;
    bool overflowed = false;
    request.on_body([&](std::string_view chunk) -> Result<> {
        if (chunk.size() > k_answer_max_bytes - text.size()) {
            overflowed = true;
        } else if (!overflowed) {
            text += chunk;
        }
        return {};
    });
    auto status = request.perform();
    if (!status) {
        if (const auto* coded = status.error().first_coded();
            coded && coded->message == "offline") {
            return fail(std::move(status.error()));
        }
        return fail(std::move(status.error()).coded_context("offline"));
    }
    Json answer = nullptr;
    if (!overflowed) {
        answer = parse_json(text).value_or(Json(nullptr));
    }
    if (*status >= 200 && *status <= 299) {
        if (const auto id = assigned_id(answer)) {
            return *id;
        }
        return fail_coded("reportFailed");
    }
    if (answer.is_object()) {
        const auto word = answer.find("error");
        const auto* said = word == answer.end() ? nullptr : word->get_ptr<const std::string*>();
        if (said && (*said == "messageTooShort" || *said == "tooMany")) {
            return fail_coded(*ErrorCode::find(*said));
        }
    }
    return fail_coded("reportFailed", std::to_string(*status));
}

}  // namespace morvathen::site
