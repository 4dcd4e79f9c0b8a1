#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/setup.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::test {

// Remembers every event in order.
class RecordingSink final : public EventSink {
public:
    void emit(std::string_view name, const Json& payload) override;
    std::vector<std::pair<std::string, Json>> events() const;
    // The payloads of the events named `name`, in order.
    std::vector<Json> payloads(std::string_view name) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, Json>> m_events;
};

// Remembers what it was asked to open; `fail` makes every call fail.
class RecordingOpener final : public platform::Opener {
public:
    Result<> open_url(const std::string& url) override { return record("url " + url); }
    Result<> open_folder(const std::filesystem::path& folder) override {
        return record("folder " + folder.string());
    }
    Result<> show_file(const std::filesystem::path& file) override {
        return record("show " + file.string());
    }

    std::vector<std::string> opened;
    bool fail = false;

private:
    Result<> record(std::string what);
};

// The launcher's back end on temporary folders, called the way the shells call it.
class TestApp {
public:
    // `facilities` gives what a test needs beyond the recording opener, which is always the
    // one used, and the real process control, used when none is given; no `updater`, no updates.
    explicit TestApp(SiteConfig site = make_site_config("https://morvathen.example"),
                     Platform facilities = {}, std::unique_ptr<Updater> updater = nullptr);

    App& app() { return *m_app; }
    AppState& state() { return m_app->state(); }
    RecordingOpener& opener() { return *m_opener; }
    RecordingSink& events() { return m_events; }
    const std::filesystem::path& data_folder() const { return m_data; }
    const std::filesystem::path& log_folder() const { return m_log; }
    TempDir& temp() { return m_temp; }

    // Runs one command through the dispatcher and waits for its answer.
    Reply call(std::string_view name, Json args = Json::object());

    // Ends this back end and starts a new one on the same folders, as the next start does.
    void restart(SiteConfig site, Platform facilities = {});

private:
    void start(SiteConfig site, Platform facilities, std::unique_ptr<Updater> updater);

    TempDir m_temp;
    std::filesystem::path m_data;
    std::filesystem::path m_log;
    RecordingSink m_events;
    RecordingOpener* m_opener = nullptr;
    std::unique_ptr<App> m_app;
    std::unique_ptr<Dispatcher> m_dispatcher;
};

}  // namespace morvathen::test
