#include "app/shell/assets/content_policy.hpp"

namespace morvathen {

std::string content_security_policy(std::string_view site_base,
                                    const std::vector<std::string>& image_hosts) {
    std::string images = "'self' data:";
    if (!site_base.empty()) {
        images += ' ';
        images += site_base;
    }
    for (const auto& host : image_hosts) {
        images += " https://" + host;
    }
    return "default-src 'self'; img-src " + images +
           "; style-src 'self' 'unsafe-inline'; font-src 'self' data:; connect-src 'self'";
}

std::vector<std::string> build_image_hosts() {
    std::vector<std::string> hosts;
    std::string_view rest = MORVATHEN_IMAGE_HOSTS;
    while (!rest.empty()) {
        const auto end = rest.find(' ');
        if (const auto host = rest.substr(0, end); !host.empty()) {
            hosts.emplace_back(host);
        }
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return hosts;
}

}  // namespace morvathen
