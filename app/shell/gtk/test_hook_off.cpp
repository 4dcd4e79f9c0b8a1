// Builds other than test builds: the window lets no test in.
#include "app/shell/gtk/test_hook.hpp"

namespace morvathen::shell {

TestHook::TestHook(MainWindow& window, App& app, std::chrono::steady_clock::time_point start)
    : m_window(window), m_app(app), m_start(start) {}

void TestHook::raised() {}

void TestHook::mark(std::string_view, std::chrono::steady_clock::time_point) const {}

}  // namespace morvathen::shell
