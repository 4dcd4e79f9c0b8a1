#pragma once

#include <string>

namespace morvathen {

// The one site the launcher talks to.
struct SiteConfig {
    std::string base;     // "https://host[:port]", no final slash
    std::string host;     // host name without the port
    std::string ca_file;  // extra certificates to trust (test builds only), or empty

    // The site's domain reversed plus "launcher": names the launcher's folders.
    std::string app_id() const;
};

// The build's site; test builds let MORVATHEN_SITE and MORVATHEN_CA_FILE override it.
SiteConfig site_config_from_build();
SiteConfig make_site_config(std::string base, std::string ca_file = {});

}  // namespace morvathen
