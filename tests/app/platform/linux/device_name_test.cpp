#include "app/platform/device_name.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace morvathen::platform {
namespace {

// Sets or clears COMPUTERNAME for one test and puts the old value back.
class ComputerName {
public:
    explicit ComputerName(const char* value) {
        if (const char* old = std::getenv("COMPUTERNAME")) {
            m_old = old;
        }
        value ? ::setenv("COMPUTERNAME", value, 1) : ::unsetenv("COMPUTERNAME");
    }
    ComputerName(const ComputerName&) = delete;
    ComputerName& operator=(const ComputerName&) = delete;
    ~ComputerName() {
        m_old ? ::setenv("COMPUTERNAME", m_old->c_str(), 1) : ::unsetenv("COMPUTERNAME");
    }

private:
    std::optional<std::string> m_old;
};

std::string kernel_host_name() {
    std::ifstream in("/proc/sys/kernel/hostname");
    std::string name;
    std::getline(in, name);
    return name;
}

TEST(DeviceNameOnLinux, ComputerNameElseHostName) {
    struct Case {
        const char* name;
        const char* computer_name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"set", "LIVING-ROOM", "LIVING-ROOM"},
        {"unset", nullptr, kernel_host_name()},
        {"not valid Unicode", "PC\xFF", kernel_host_name()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComputerName scoped(c.computer_name);
        EXPECT_EQ(device_name(), c.expected);
    }
}

}  // namespace
}  // namespace morvathen::platform
