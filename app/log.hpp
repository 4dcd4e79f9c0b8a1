#pragma once

#include <filesystem>
#include <string_view>

namespace morvathen {

// Appends "<unix seconds> <message>\n" to launcher.log. Each line opens and closes the file so
// that nothing is lost when the process dies; a failure loses the line and nothing else.
class Log {
public:
    explicit Log(std::filesystem::path path) : m_path(std::move(path)) {}

    void write(std::string_view message) const;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace morvathen
