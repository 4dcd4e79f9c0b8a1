#include "demo/game/client_files.hpp"

#include "core/basics/file_bytes.hpp"
#include "core/game_folder/game_check.hpp"

namespace morvathen::demo {

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string unquoted(std::string text) {
    while (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
    }
    while (!text.empty() && text.back() == '"') {
        text.pop_back();
    }
    return text;
}

// The value of the first "SET key value" line of a text, key compared ignoring case.
std::string setting(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        const std::string line =
            trimmed(text.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? text.size() : end + 1;
        std::string lowered = line;
        for (auto& c : lowered) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        std::string wanted = "set " + std::string(key) + " ";
        for (auto& c : wanted) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        if (lowered.starts_with(wanted)) {
            return unquoted(trimmed(line.substr(wanted.size())));
        }
    }
    return {};
}

}  // namespace

ClientFiles read_client_files(const std::filesystem::path& game_dir) {
    ClientFiles files;
    files.locale = detect_locale(game_dir).value_or("enUS");
    if (auto realmlist = read_whole_file(game_dir / "Data" / files.locale / "realmlist.wtf")) {
        files.realmlist = setting(*realmlist, "realmlist");
    }
    if (auto config = read_whole_file(game_dir / "WTF" / "Config.wtf")) {
        files.realm_name = setting(*config, "realmName");
        files.account_name = setting(*config, "accountName");
    }
    return files;
}

}  // namespace morvathen::demo
