#include "demo/site/site_page.hpp"

#include <ranges>

#include "core/basics/json.hpp"
#include "demo/site/markup.hpp"

namespace morvathen::demo {

namespace {

// A received body shown readably: pretty JSON, long texts (attachments) cut short.
std::string shown(const std::string& body) {
    auto json = parse_json(body);
    if (!json) {
        return body.substr(0, 2000);
    }
    const auto shorten = [](auto& self, Json& value) -> void {
        if (value.is_string() && value.get_ref<const std::string&>().size() > 300) {
            value = value.get<std::string>().substr(0, 300) + "… (" +
                    std::to_string(value.get_ref<const std::string&>().size()) + " characters)";
        } else if (value.is_structured()) {
            for (auto& child : value) {
                self(self, child);
            }
        }
    };
    shorten(shorten, *json);
    return dump_pretty(*json);
}

}  // namespace

std::string site_page(const std::vector<Inbox::Item>& received,
                      const std::vector<std::string>& events) {
    std::string page =
        "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Morvathen demo site</title><style>"
        "body{font-family:sans-serif;background:#15131c;color:#eee;max-width:60em;margin:2em auto}"
        "pre{background:#221f2c;padding:1em;overflow:auto}h2{color:#e2b45a}</style></head><body>"
        "<h1>Morvathen demo site</h1><p>This site runs on your machine for the launcher's demo. "
        "Accounts: <b>demo</b> / demo, and <b>guardian</b> / demo with the authenticator code "
        "<b>123456</b>.</p><h2>Accounts and play tickets</h2><ul>";
    for (const auto& event : events | std::views::reverse) {
        page += "<li>" + escape_markup(event) + "</li>";
    }
    if (events.empty()) {
        page += "<li>Nothing yet.</li>";
    }
    page += "</ul><h2>Reports, spots and crashes received</h2>";
    for (const auto& item : received | std::views::reverse) {
        page += "<h3 id=\"" + item.kind + "-" + std::to_string(item.id) + "\">" +
                escape_markup(item.kind) + " #" + std::to_string(item.id) + "</h3><pre>" +
                escape_markup(shown(item.body)) + "</pre>";
    }
    if (received.empty()) {
        page += "<p>Nothing yet: send a report from the launcher's Account view.</p>";
    }
    return page + "</body></html>";
}

}  // namespace morvathen::demo
