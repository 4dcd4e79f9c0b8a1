#include "demo/site/accounts.hpp"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "core/basics/sha256.hpp"

namespace morvathen::demo {

struct DemoAccount {
    const char* name;
    const char* password;
    const char* code;  // the authenticator's code, or null
    int security;
    int shards;
};

namespace {

constexpr std::array<DemoAccount, 2> k_accounts = {{
    {"demo", "demo", nullptr, 0, 1250},
    {"guardian", "demo", "123456", 3, 40},
}};

std::string text_member(const Json& body, const char* name) {
    if (body.is_object() && body.contains(name) && body[name].is_string()) {
        return body[name].get<std::string>();
    }
    return {};
}

std::string lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

const DemoAccount* named(const std::string& name) {
    const auto found = std::ranges::find_if(
        k_accounts, [&](const DemoAccount& account) { return lower(name) == account.name; });
    return found == k_accounts.end() ? nullptr : &*found;
}

Json error(const char* word) {
    return {{"error", word}};
}

}  // namespace

std::string random_hex(std::size_t bytes) {
    std::vector<std::uint8_t> random(bytes);
    RAND_bytes(random.data(), static_cast<int>(random.size()));
    return to_hex(random);
}

Accounts::Accounts(std::string base, std::filesystem::path kept_file)
    : m_base(std::move(base)), m_kept_file(std::move(kept_file)) {
    std::ifstream in(m_kept_file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto kept = parse_json(text);
    if (!kept || !kept->is_object()) {
        return;  // none yet, or not readable: the players sign in again
    }
    for (const auto& [digest, name] : kept->items()) {
        if (name.is_string() && named(name.get<std::string>())) {
            m_tokens[digest] = name.get<std::string>();
        }
    }
}

void Accounts::keep_sign_ins() const {
    Json kept = Json::object();
    for (const auto& [digest, name] : m_tokens) {
        kept[digest] = name;
    }
    const auto temporary = std::filesystem::path(m_kept_file).concat(".tmp");
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << dump_compact(kept);
    std::error_code ignored;
    std::filesystem::rename(temporary, m_kept_file, ignored);
}

const DemoAccount* Accounts::account_of(const Json& body) const {
    const auto found = m_tokens.find(sha256_hex(text_member(body, "token")));
    return found == m_tokens.end() ? nullptr : named(found->second);
}

void Accounts::note(std::string event) {
    m_events.push_back(std::move(event));
}

Json Accounts::login(const Json& body) {
    std::lock_guard lock(m_mutex);
    const DemoAccount* account = named(text_member(body, "username"));
    if (!account || text_member(body, "password") != account->password) {
        note("refused a sign-in as \"" + text_member(body, "username") + "\"");
        return error("invalidCredentials");
    }
    if (account->code) {
        const std::string code = text_member(body, "code");
        if (code.empty()) {
            return error("totpRequired");
        }
        if (code != account->code) {
            return error("totpInvalid");
        }
    }
    const std::string token = random_hex(32);
    m_tokens[sha256_hex(token)] = account->name;
    keep_sign_ins();
    note(std::string(account->name) + " signed in from \"" + text_member(body, "device") + "\"");
    return {{"token", token}, {"username", account->name}, {"security", account->security}};
}

Json Accounts::logout(const Json& body) {
    std::lock_guard lock(m_mutex);
    const auto found = m_tokens.find(sha256_hex(text_member(body, "token")));
    if (found != m_tokens.end()) {
        note(found->second + " signed out");
        m_tokens.erase(found);
        keep_sign_ins();
    }
    return Json::object();
}

Json Accounts::me(const Json& body) {
    std::lock_guard lock(m_mutex);
    const DemoAccount* account = account_of(body);
    if (!account) {
        return error("signedOut");
    }
    Json answer = {{"username", account->name}, {"security", account->security}};
    if (body.contains("locale")) {
        // The account details the page shows in its account menu.
        answer["shards"] = account->shards;
        answer["avatar"] =
            m_base + "/news/picture-" + std::to_string(account->security % 4) + ".svg";
        answer["email"] = std::string(account->name) + "@morvathen.example";
    }
    return answer;
}

Json Accounts::ticket(const Json& body) {
    std::lock_guard lock(m_mutex);
    const DemoAccount* account = account_of(body);
    if (!account) {
        return error("signedOut");
    }
    const std::string ticket = random_hex(16);
    m_tickets[ticket] = account->name;
    note("play ticket issued to " + std::string(account->name));
    return {{"username", account->name}, {"ticket", ticket}, {"security", account->security}};
}

Json Accounts::confirm_ticket(const Json& body) {
    std::lock_guard lock(m_mutex);
    const auto found = m_tickets.find(text_member(body, "ticket"));
    if (found == m_tickets.end()) {
        note("the game showed an unknown or used ticket");
        return error("unknownTicket");
    }
    const std::string name = found->second;
    m_tickets.erase(found);
    note("the game logged in " + name + " with a play ticket");
    return {{"username", name}};
}

std::vector<std::string> Accounts::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

}  // namespace morvathen::demo
