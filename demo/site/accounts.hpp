#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/basics/json.hpp"

namespace morvathen::demo {

// The demo site's accounts: "demo" (password "demo") and "guardian" (password "demo" and the
// authenticator code "123456"). Sign-ins are kept in `kept_file` (each token's digest, as a real
// site keeps them), so that they outlast the site's run; play tickets live in memory.
class Accounts {
public:
    Accounts(std::string base, std::filesystem::path kept_file);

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
    void keep_sign_ins() const;

    std::string m_base;
    std::filesystem::path m_kept_file;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_tokens;   // the token's digest -> account name
    std::map<std::string, std::string> m_tickets;  // unused ticket -> account name
    std::vector<std::string> m_events;
};

// A random text of `bytes` random bytes in hexadecimal.
std::string random_hex(std::size_t bytes);

}  // namespace morvathen::demo
