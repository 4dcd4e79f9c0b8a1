#pragma once

#include "app/events.hpp"

// Benchmarks measure the work, not the page: events go nowhere.
class NoEvents final : public morvathen::EventSink {
public:
    void emit(std::string_view, const morvathen::Json&) override {}
};
