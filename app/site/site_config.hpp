#pragma once

#include <chrono>
#include <string>

namespace morvathen {

// The one site the launcher talks to.
struct SiteConfig {
    std::string base;     // "https://host[:port]", no final slash
    std::string host;     // host name without the port
    std::string ca_file;  // extra certificates to trust (test builds only), or empty
    // Test builds only: every request's time limits are this many times their own, for tests
    // whose loaded machine, not the site, is the slow party.
    unsigned time_limit_scale = 1;
    // A download that receives nothing for this long is cut: its partial file stays for the
    // next try, where a stuck connection would otherwise hold the play for its hour.
    std::chrono::seconds download_stall{30};

    // The site's domain reversed plus "launcher": names the launcher's folders.
    std::string app_id() const;
};

// The build's site; test builds let MORVATHEN_SITE and MORVATHEN_CA_FILE override it, and
// MORVATHEN_TIME_LIMIT_SCALE (1 to 100) stretch the time limits.
SiteConfig site_config_from_build();
SiteConfig make_site_config(std::string base, std::string ca_file = {});

}  // namespace morvathen
