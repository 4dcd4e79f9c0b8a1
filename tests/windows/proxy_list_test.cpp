#include "app/platform/windows/proxy_list.hpp"
#include "tests/windows/check.hpp"

namespace {

using namespace morvathen::platform::windows;

WINDOWS_TEST(ProxyListNamesTheProxyForHttps) {
    struct Case {
        const char* list;
        std::optional<std::string> proxy;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"proxy.lan:8080", "http://proxy.lan:8080"},
        {"http=web.lan:80;https=secure.lan:3128", "http://secure.lan:3128"},
        {"HTTPS=secure.lan:3128", "http://secure.lan:3128"},
        {"http=web.lan:80", std::nullopt},
        {"http=web.lan:80;socks=socks.lan:1080", "socks4a://socks.lan:1080"},
        {"socks=socks.lan:1080 all.lan:8080", "http://all.lan:8080"},
        {"https=http://secure.lan:3128", "http://secure.lan:3128"},
        {"https=;all.lan:8080", "http://all.lan:8080"},
    };
    for (const auto& c : cases) {
        const morvathen::windows_tests::CaseScope scope(c.list);
        CHECK_EQ(proxy_for_https(c.list).value_or("(none)"), c.proxy.value_or("(none)"));
    }
}

WINDOWS_TEST(ProxyBypassListSendsMatchingHostsDirect) {
    struct Case {
        const char* list;
        const char* host;
        bool bypassed;
    };
    const Case cases[] = {
        {"", "play.morvathen.net", false},
        {"<local>", "intranet", true},
        {"<local>", "play.morvathen.net", false},
        {"*.morvathen.net", "play.MORVATHEN.net", true},
        {"*.morvathen.net", "morvathen.net.evil.org", false},
        {"10.*;192.168.*", "10.1.2.3", true},
        {"10.*;192.168.*", "110.1.2.3", false},
        {"http://*.lan; https://*.corp", "site.corp", true},
        {"http://*.lan; https://*.corp", "site.lan", false},
        {"127.0.0.1", "127.0.0.1", true},
    };
    for (const auto& c : cases) {
        const morvathen::windows_tests::CaseScope scope(std::string(c.list) + " / " + c.host);
        CHECK_EQ(bypasses_proxy(c.list, c.host), c.bypassed);
    }
}

}  // namespace
