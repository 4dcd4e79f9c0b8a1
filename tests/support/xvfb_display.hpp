#pragma once

#include <memory>
#include <string>

#include "tests/support/spawned_process.hpp"

namespace morvathen::test {

// A private X server (Xvfb, 1280 × 800) on a display number it picks itself.
class XvfbDisplay {
public:
    XvfbDisplay();
    // ":N"; empty when Xvfb could not start.
    const std::string& name() const { return m_name; }

private:
    std::unique_ptr<SpawnedProcess> m_server;
    std::string m_name;
};

}  // namespace morvathen::test
