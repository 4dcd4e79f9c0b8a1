#include "tests/support/test_app.hpp"

#include "app/platform/process_control.hpp"

#include <future>
#include <stdexcept>

namespace morvathen::test {

void RecordingSink::emit(std::string_view name, const Json& payload) {
    std::lock_guard lock(m_mutex);
    m_events.emplace_back(std::string(name), payload);
}

std::vector<std::pair<std::string, Json>> RecordingSink::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<Json> RecordingSink::payloads(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    std::vector<Json> found;
    for (const auto& [event, payload] : m_events) {
        if (event == name) {
            found.push_back(payload);
        }
    }
    return found;
}

void RecordingSink::clear() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

Result<> RecordingOpener::record(std::string what) {
    if (fail) {
        return fail_message("cannot open: no handler");
    }
    opened.push_back(std::move(what));
    return {};
}

TestApp::TestApp(SiteConfig site, Platform facilities, std::unique_ptr<Updater> updater)
    : m_data(m_temp / "data"), m_log(m_temp / "logs") {
    start(std::move(site), std::move(facilities), std::move(updater));
}

void TestApp::restart(SiteConfig site, Platform facilities) {
    m_dispatcher.reset();
    m_app.reset();
    start(std::move(site), std::move(facilities), nullptr);
}

void TestApp::start(SiteConfig site, Platform facilities, std::unique_ptr<Updater> updater) {
    auto opener = std::make_unique<RecordingOpener>();
    m_opener = opener.get();
    facilities.opener = std::move(opener);
    if (!facilities.processes) {
        facilities.processes = platform::make_process_control();
    }
    auto app = setup_in({m_data, m_log}, std::move(site), std::move(facilities), std::move(updater),
                        m_events);
    if (!app) {
        throw std::runtime_error(app.error().chain_text());
    }
    m_app = std::move(*app);
    // Main commands run on the calling thread, as on the shell's main thread.
    m_dispatcher = std::make_unique<Dispatcher>(*m_app, make_command_table(),
                                                [](std::function<void()> work) { work(); });
}

Reply TestApp::call(std::string_view name, Json args) {
    std::promise<Reply> answer;
    auto future = answer.get_future();
    m_dispatcher->call(name, std::move(args),
                       [&answer](Reply reply) { answer.set_value(std::move(reply)); });
    return future.get();
}

}  // namespace morvathen::test
