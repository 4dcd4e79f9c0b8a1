#include "core/site/given_feed.hpp"

#include <algorithm>
#include <array>

namespace morvathen {

namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

// Names reserved for examples and tests (RFC 2606, RFC 6761): no logon server lives there.
bool is_placeholder(std::string_view realmlist) {
    std::string host = lower_ascii(realmlist);
    if (const auto colon = host.rfind(':'); colon != std::string::npos) {
        host.erase(colon);
    }
    while (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    const std::string dotted = "." + host;
    constexpr std::array k_reserved = {".example",     ".invalid",     ".test",       ".localhost",
                                       ".example.com", ".example.net", ".example.org"};
    return std::ranges::any_of(k_reserved,
                               [&](std::string_view name) { return dotted.ends_with(name); });
}

}  // namespace

Result<LauncherFeed> read_given_feed(std::string_view text, std::string_view site) {
    TRY(auto feed, read_record_text<LauncherFeed>(text));
    const std::string prefix = std::string(site) + "/";
    const auto off_site = [&](std::string_view member, const std::string& url) {
        return fail_message("`" + std::string(member) + "` " + url + " is not on " +
                            std::string(site));
    };
    if (!feed.patches_url.starts_with(prefix) || !feed.patches_url.ends_with('/')) {
        return fail_message("`patchesUrl` " + feed.patches_url + " is not a folder on " +
                            std::string(site));
    }
    for (const auto& [channel, url] : feed.duskglass) {
        if (!url.starts_with(prefix)) {
            return off_site("duskglass." + channel, url);
        }
    }
    if (feed.realmlist.empty() || feed.realmlist.find_first_of(" \t\r\n") != std::string::npos) {
        return fail_message("`realmlist` \"" + feed.realmlist + "\" is not a host name");
    }
    if (is_placeholder(feed.realmlist)) {
        return fail_message("`realmlist` " + feed.realmlist +
                            " is a placeholder: give the logon server players connect to");
    }
    return feed;
}

}  // namespace morvathen
