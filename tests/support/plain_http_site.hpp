#pragma once

#include <memory>
#include <string>

namespace morvathen::test {

// A plain-HTTP server on 127.0.0.1 that answers every request with 200 and a few bytes and
// counts what reached it: where a client must never send anything in the clear.
class PlainHttpSite {
public:
    PlainHttpSite();
    ~PlainHttpSite();
    PlainHttpSite(const PlainHttpSite&) = delete;
    PlainHttpSite& operator=(const PlainHttpSite&) = delete;

    // "http://127.0.0.1:<port>"
    const std::string& base() const;
    int requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace morvathen::test
