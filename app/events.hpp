#pragma once

#include <string_view>

#include "core/basics/json.hpp"

namespace morvathen {

// Where the back end's events go: the window forwards them to the page, the host prints them,
// tests record them. Emitting never waits for a listener.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void emit(std::string_view name, const Json& payload) = 0;
};

}  // namespace morvathen
