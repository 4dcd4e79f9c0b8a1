#include "tests/support/test_app.hpp"

#include <stdlib.h>

#include <stdexcept>

namespace morvathen::test {

TestApp::TestApp(const SiteConfig& site, const Prefs& prefs) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morvathen-app-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("test app: cannot make a temporary folder");
    }
    m_folder = pattern;
    auto feed = default_launcher_feed(site.base);
    if (!feed) {
        throw std::runtime_error("test app: " + feed.error().chain_text());
    }
    auto state = std::make_unique<AppState>(m_folder / "prefs.json", m_folder / "launcher.log",
                                            prefs, SiteData{.feed = std::move(*feed)});
    m_app = std::make_unique<App>(site, std::move(state), Platform{}, *this);
}

TestApp::~TestApp() {
    m_app.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void TestApp::emit(std::string_view name, const Json& payload) {
    std::lock_guard lock(m_mutex);
    m_events.emplace_back(std::string(name), payload);
}

std::vector<std::pair<std::string, Json>> TestApp::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

}  // namespace morvathen::test
