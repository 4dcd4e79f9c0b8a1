#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace morvathen::test {

// What the link does to every packet, each way.
struct LinkShape {
    std::chrono::milliseconds one_way_delay{0};
    double loss = 0;                // chance of losing a packet, 0 to 1
    double rate_mbit = 0;           // 0: no limit
    std::uint64_t queue_bytes = 0;  // the drop-tail queue before the rate; 0: a round trip's worth
};

// A long, lossy link between a client namespace and a server namespace, forwarded in user space
// by tests/support/link/emulated_link.py (TUN devices, no traffic control needed). Only the two
// namespaces' addresses carry traffic. The namespaces, devices and forwarder go with this object,
// and with the test process if it dies.
class EmulatedLink {
public:
    enum class Side { client, server };

    // Null when this machine cannot make one (not root, no TUN): the caller skips.
    static std::unique_ptr<EmulatedLink> start(const LinkShape& shape);
    ~EmulatedLink();
    EmulatedLink(const EmulatedLink&) = delete;
    EmulatedLink& operator=(const EmulatedLink&) = delete;

    const std::string& address(Side side) const;
    // The namespace of a side, for `nsenter --net=` or setns.
    std::string namespace_path(Side side) const;
    // Why the last start failed.
    static const std::string& last_failure();

    // Puts the calling thread into a side's namespace until it ends; sockets made meanwhile
    // (and threads started meanwhile) belong to that side.
    class Inside {
    public:
        Inside(const EmulatedLink& link, Side side);
        ~Inside();
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        int m_home = -1;
    };

private:
    struct Process;
    explicit EmulatedLink(std::unique_ptr<Process> process);

    std::unique_ptr<Process> m_process;
};

}  // namespace morvathen::test
