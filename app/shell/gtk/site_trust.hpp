#pragma once

#include <webkit2/webkit2.h>

#include "app/site/site_config.hpp"
#include "core/basics/error.hpp"

namespace morvathen {

// The page loads the site's pictures itself: a site that presents the self-signed certificate of
// its own bundle (the demo site) must be trusted by the web view too, for that host only. A
// failure leaves the launcher working; only the site's pictures stay blank.
Result<> trust_site_certificate(WebKitWebView* view, const SiteConfig& site);

}  // namespace morvathen
