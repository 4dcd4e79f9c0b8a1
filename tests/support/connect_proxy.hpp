#pragma once

#include <memory>
#include <string>
#include <vector>

namespace morvathen::test {

// An HTTP proxy on 127.0.0.1 as a player's network has one: it takes CONNECT requests, opens the
// tunnel to the named host and port, relays both ways, and records each target it was asked for.
class ConnectProxy {
public:
    ConnectProxy();
    ~ConnectProxy();
    ConnectProxy(const ConnectProxy&) = delete;
    ConnectProxy& operator=(const ConnectProxy&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>"
    std::string address() const;
    // The "host:port" of each CONNECT so far.
    std::vector<std::string> targets() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace morvathen::test
