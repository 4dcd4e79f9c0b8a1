#pragma once

#include <cstdint>
#include <string_view>

#include "app/site/site_config.hpp"
#include "core/basics/json.hpp"

namespace morvathen::site {

enum class ReportKind { problem, crash };

// POSTs a report to the site's `path` as JSON and answers the number the site gave it. Fails
// with "offline" when no response arrives, "messageTooShort" or "tooMany" when the site says so,
// and "reportFailed" otherwise (with the status as detail unless the status was a success).
Result<std::uint64_t> post_report(const SiteConfig& site, std::string_view path, const Json& body,
                                  ReportKind kind);

}  // namespace morvathen::site
