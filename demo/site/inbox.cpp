#include "demo/site/inbox.hpp"

#include <algorithm>
#include <charconv>

#include "core/basics/file_bytes.hpp"

namespace morvathen::demo {

namespace {

// "17-reports.json" -> 17 and "reports".
std::optional<std::pair<std::uint64_t, std::string>> parse_name(const std::string& name) {
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc{} || *end != '-' || !name.ends_with(".json")) {
        return std::nullopt;
    }
    const auto kind_start = static_cast<std::size_t>(end - name.data()) + 1;
    return std::pair{id, name.substr(kind_start, name.size() - kind_start - 5)};
}

}  // namespace

Inbox::Inbox(std::filesystem::path folder) : m_folder(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    for (const auto& item : items()) {
        m_next = std::max(m_next, item.id + 1);
    }
}

std::uint64_t Inbox::keep(const std::string& kind, const std::string& body) {
    std::lock_guard lock(m_mutex);
    const std::uint64_t id = m_next++;
    (void)write_file_bytes(m_folder / (std::to_string(id) + "-" + kind + ".json"), body);
    return id;
}

std::vector<Inbox::Item> Inbox::items() const {
    std::lock_guard lock(m_mutex);
    std::vector<Item> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end;
         it.increment(error)) {
        const auto parsed = parse_name(it->path().filename().string());
        if (!parsed) {
            continue;
        }
        auto body = read_whole_file(it->path());
        found.push_back({parsed->first, parsed->second, body ? std::move(*body) : std::string()});
    }
    std::ranges::sort(found, {}, &Item::id);
    return found;
}

}  // namespace morvathen::demo
