#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace morvathen::test {

// A desktop's notification service (org.freedesktop.Notifications, as notification daemons
// serve it) on a private session bus of its own, keeping what it was asked to show.
class NotificationService {
public:
    struct Shown {
        std::string summary;
        std::string body;
    };

    NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;
    ~NotificationService();

    // The bus address for DBUS_SESSION_BUS_ADDRESS, or empty when no bus could start.
    const std::string& address() const { return m_address; }
    // The first notification, waiting up to `limit` for it.
    std::optional<Shown> wait_shown(std::chrono::milliseconds limit);

    void record(Shown shown);

private:
    void serve();

    std::string m_address;
    int m_bus_pid = -1;
    std::thread m_thread;
    struct Loop;
    std::unique_ptr<Loop> m_loop;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ready = false;
    std::vector<Shown> m_shown;
};

}  // namespace morvathen::test
