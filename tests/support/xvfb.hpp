#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace morvathen {

// A private X server for one test: started on a free display, ended with the object.
class Xvfb {
public:
    // Nothing when the server cannot start.
    static std::unique_ptr<Xvfb> start();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    ~Xvfb();

    // The display name, such as ":3".
    const std::string& display() const { return m_display; }

private:
    Xvfb(pid_t id, std::string display) : m_id(id), m_display(std::move(display)) {}

    pid_t m_id;
    std::string m_display;
};

}  // namespace morvathen
