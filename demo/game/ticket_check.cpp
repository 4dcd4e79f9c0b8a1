#include "demo/game/ticket_check.hpp"

#include <curl/curl.h>

#include <cstdlib>

#include "core/basics/json.hpp"

namespace morvathen::demo {

namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

}  // namespace

Result<std::string> confirm_ticket(const std::string& ticket) {
    const char* site = std::getenv("MORVATHEN_DEMO_SITE");
    const char* ca_file = std::getenv("MORVATHEN_DEMO_CA");
    if (!site || !ca_file) {
        return fail_message("no demo site to ask (the game was not started by the demo launcher)");
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        return fail_message("cannot make a request");
    }
    const std::string url = std::string(site) + "/demo/ticket";
    const std::string body = dump_compact(Json{{"ticket", ticket}});
    std::string answer;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        return fail_message(std::string("the logon server did not answer: ") +
                            curl_easy_strerror(code));
    }
    auto json = parse_json(answer);
    if (!json || !json->is_object()) {
        return fail_message("the logon server's answer does not read");
    }
    if (json->contains("username") && (*json)["username"].is_string()) {
        return (*json)["username"].get<std::string>();
    }
    return fail_message("the logon server refused the ticket");
}

}  // namespace morvathen::demo
