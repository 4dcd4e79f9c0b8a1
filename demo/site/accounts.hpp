#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/basics/json.hpp"

namespace morvathen::demo {

// The demo site's accounts: "demo" (password "demo") and "guardian" (password "demo" and the
// authenticator code "123456"). Tokens and play tickets live in memory for the site's run.
class Accounts {
public:
    explicit Accounts(std::string base) : m_base(std::move(base)) {}

    // The answers of the launcher's account endpoints to a request body.
    Json login(const Json& body);
    Json logout(const Json& body);
    Json me(const Json& body);
    Json ticket(const Json& body);
    // The demo game's question: whose ticket this is. A ticket is good once.
    Json confirm_ticket(const Json& body);

    // What happened, newest last, for the site's page.
    std::vector<std::string> events() const;

private:
    const struct DemoAccount* account_of(const Json& body) const;
    void note(std::string event);

    std::string m_base;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_tokens;   // token -> account name
    std::map<std::string, std::string> m_tickets;  // unused ticket -> account name
    std::vector<std::string> m_events;
};

// A random text of `bytes` random bytes in hexadecimal.
std::string random_hex(std::size_t bytes);

}  // namespace morvathen::demo
