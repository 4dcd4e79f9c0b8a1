#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/basics/json.hpp"

namespace morvathen::demo {

// What the launcher posted to the report, crash and spot endpoints, kept in a folder of the
// site's data (one JSON file each, numbered) and listed on the site's page.
class Inbox {
public:
    explicit Inbox(std::filesystem::path folder);

    // Keeps the body and answers the number it got.
    std::uint64_t keep(const std::string& kind, const std::string& body);

    struct Item {
        std::uint64_t id;
        std::string kind;
        std::string body;
    };
    std::vector<Item> items() const;

private:
    std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    std::uint64_t m_next = 1;
};

}  // namespace morvathen::demo
