#include "app/site/site_config.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace morvathen {

SiteConfig make_site_config(std::string base, std::string ca_file) {
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    std::string host = base;
    if (const auto scheme = host.find("://"); scheme != std::string::npos) {
        host.erase(0, scheme + 3);
    }
    host = host.substr(0, host.find('/'));
    if (!host.starts_with('[')) {
        host = host.substr(0, host.find(':'));
    }
    return {std::move(base), std::move(host), std::move(ca_file)};
}

std::string SiteConfig::app_id() const {
    std::string id;
    std::string_view rest = host;
    while (!rest.empty()) {
        const auto dot = rest.rfind('.');
        const auto label = dot == std::string_view::npos ? rest : rest.substr(dot + 1);
        id += label;
        id += '.';
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(0, dot);
    }
    return id + "launcher";
}

SiteConfig site_config_from_build() {
    std::string base = MORVATHEN_SITE;
    std::string ca_file;
#ifdef MORVATHEN_TEST_BUILD
    if (const char* value = std::getenv("MORVATHEN_SITE"); value && *value) {
        base = value;
    }
    if (const char* value = std::getenv("MORVATHEN_CA_FILE"); value && *value) {
        ca_file = value;
    }
    auto site = make_site_config(std::move(base), std::move(ca_file));
    if (const char* value = std::getenv("MORVATHEN_TIME_LIMIT_SCALE"); value && *value) {
        unsigned scale = 0;
        const std::string_view text(value);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
        if (error == std::errc() && end == text.data() + text.size() && scale >= 1 &&
            scale <= 100) {
            site.time_limit_scale = scale;
        }
    }
    return site;
#else
    return make_site_config(std::move(base), std::move(ca_file));
#endif
}

}  // namespace morvathen
