#include "core/diagnostics/crash_origin.hpp"

#include <algorithm>

#include "core/basics/text.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_realm_list_prefix = "SET realmList ";
constexpr std::string_view k_realm_prefix = "Realm:";

bool line_is_ours(std::string_view line, const std::string& host,
                  const std::vector<std::string>& realm_names) {
    if (line.size() >= k_realm_list_prefix.size() &&
        equals_ignoring_ascii_case(line.substr(0, k_realm_list_prefix.size()),
                                   k_realm_list_prefix)) {
        return ascii_lower(line.substr(k_realm_list_prefix.size())).find(host) != std::string::npos;
    }
    if (line.starts_with(k_realm_prefix)) {
        std::string_view realm = line.substr(k_realm_prefix.size());
        realm = trim_ascii(realm.substr(0, realm.find(" [")));
        return !realm.empty() &&
               std::any_of(realm_names.begin(), realm_names.end(), [&](const std::string& name) {
                   return equals_ignoring_ascii_case(realm, name);
               });
    }
    return false;
}

}  // namespace

bool crash_is_ours(std::string_view report, std::string_view site_host,
                   const std::vector<std::string>& realm_names) {
    const std::string host = ascii_lower(site_host);
    for (const auto line : lines(report)) {
        if (line_is_ours(trim_ascii(line), host, realm_names)) {
            return true;
        }
    }
    return false;
}

}  // namespace morvathen
