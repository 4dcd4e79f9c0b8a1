#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/app.hpp"

namespace morvathen::test {

// An App in this process for a given site, as setup builds it (the built-in feed, `online`
// false), with its data folder in a temporary folder and its events recorded.
class TestApp final : public EventSink {
public:
    explicit TestApp(const SiteConfig& site, const Prefs& prefs = {});
    ~TestApp() override;

    App& app() { return *m_app; }
    AppState& state() { return m_app->state(); }
    const std::filesystem::path& folder() const { return m_folder; }

    void emit(std::string_view name, const Json& payload) override;
    std::vector<std::pair<std::string, Json>> events() const;

private:
    std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, Json>> m_events;
    std::unique_ptr<App> m_app;
};

}  // namespace morvathen::test
