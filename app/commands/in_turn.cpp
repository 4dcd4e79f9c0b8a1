#include "app/commands/in_turn.hpp"

namespace morvathen {

void InTurn::run(std::function<void()> work) {
    {
        std::lock_guard lock(m_line->mutex);
        m_line->waiting.push_back(std::move(work));
        if (m_line->draining) {
            return;
        }
        m_line->draining = true;
    }
    m_post([line = m_line] { drain(*line); });
}

void InTurn::drain(Line& line) {
    while (true) {
        std::function<void()> next;
        {
            std::lock_guard lock(line.mutex);
            if (line.waiting.empty()) {
                line.draining = false;
                return;
            }
            next = std::move(line.waiting.front());
            line.waiting.pop_front();
        }
        next();
    }
}

}  // namespace morvathen
