#pragma once

#include <webkit2/webkit2.h>

#include "app/events.hpp"

namespace morvathen::shell {

// Hands each event to the page's dispatcher (`window.__morvathen.dispatch(name, json)`). The
// payload is serialised once, on the emitting thread; the call itself is made on the GTK thread.
// Events before the view exists, or before the page listens, are dropped, never queued.
class PageEvents final : public EventSink {
public:
    PageEvents() = default;
    PageEvents(const PageEvents&) = delete;
    PageEvents& operator=(const PageEvents&) = delete;
    ~PageEvents() override;

    // GTK thread only. After `detach` (the window is gone) events are dropped.
    void attach(WebKitWebView* view);
    void detach();
    void emit(std::string_view name, const Json& payload) override;

private:
    WebKitWebView* m_view = nullptr;
};

}  // namespace morvathen::shell
