#include "core/game_folder/realm_files.hpp"

#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/text.hpp"
#include "core/game_folder/config_wtf.hpp"
#include "core/game_folder/game_layout.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_realmlist_prefix = "set realmlist";

bool realmlist_matches(std::string_view content, std::string_view realmlist) {
    const std::string wanted = ascii_lower(realmlist);
    for (const auto text_line : lines(content)) {
        const std::string line = ascii_lower(trim_ascii(text_line));
        if (line.starts_with(k_realmlist_prefix)) {
            const auto rest =
                strip_quotes(trim_ascii(std::string_view(line).substr(k_realmlist_prefix.size())));
            if (rest == wanted) {
                return true;
            }
        }
    }
    return false;
}

// Config.wtf's bytes, empty when absent. A file that exists but cannot be read fails, so that
// it is never replaced by a text that lost its lines.
Result<std::string> read_config(const std::filesystem::path& game) {
    TRY(auto content, read_file_bytes(config_path(game)));
    return content.value_or(std::string{});
}

Result<> write_if_changed(const std::filesystem::path& path, const std::string& before,
                          const std::string& after, const ReplaceFile& replace) {
    if (after == before) {
        return {};
    }
    return replace(path, after);
}

}  // namespace

std::filesystem::path realmlist_path(const std::filesystem::path& game, std::string_view locale) {
    return path_any_case(data_folder(game), std::string(locale) + "/realmlist.wtf");
}

std::filesystem::path config_path(const std::filesystem::path& game) {
    return path_any_case(game, "WTF/Config.wtf");
}

bool is_realm_set(const std::filesystem::path& game, std::string_view locale,
                  std::string_view realmlist, std::string_view realm_name) {
    const auto realmlist_file = read_file_bytes(realmlist_path(game, locale));
    if (!realmlist_file || !*realmlist_file || !realmlist_matches(**realmlist_file, realmlist)) {
        return false;
    }
    const auto config = read_file_bytes(config_path(game));
    if (!config) {
        return false;
    }
    const auto remembered = ConfigText(config->value_or(std::string{})).value("realmName");
    return remembered == realm_name;
}

Result<> write_realm_files(const std::filesystem::path& game, std::string_view locale,
                           std::string_view realmlist, std::string_view realm_name,
                           const ReplaceFile& replace) {
    if (!is_config_value(realmlist) || !is_config_value(realm_name)) {
        return fail_message("realm values may not hold line breaks or quotes");
    }
    const auto realmlist_file = realmlist_path(game, locale);
    const std::string realmlist_text = "set realmlist " + std::string(realmlist) + "\r\n";
    // A file that cannot be read is written over: its whole content is ours.
    const auto old_realmlist = read_file_bytes(realmlist_file);
    if (!old_realmlist || !*old_realmlist || **old_realmlist != realmlist_text) {
        TRY_VOID(replace(realmlist_file, realmlist_text));
    }

    TRY(const std::string config_before, read_config(game));
    ConfigText config(config_before);
    const bool names_realmlist = config.has_key("realmList");
    config.set("realmName", realm_name);
    if (names_realmlist) {
        config.set("realmList", realmlist);
    }
    return write_if_changed(config_path(game), config_before, config.text(), replace);
}

Result<> write_account_name(const std::filesystem::path& game,
                            const std::optional<std::string>& name, const ReplaceFile& replace) {
    if (!name || trim_ascii(*name).empty()) {
        return {};
    }
    if (!is_config_value(*name)) {
        return fail_message("the account name may not hold line breaks or quotes");
    }
    TRY(const std::string before, read_config(game));
    ConfigText config(before);
    config.set("accountName", trim_ascii(*name));
    return write_if_changed(config_path(game), before, config.text(), replace);
}

bool clear_cache(const std::filesystem::path& game) {
    const auto cache = entry_any_case(game, "Cache");
    std::error_code ignored;
    std::filesystem::remove_all(cache, ignored);
    return !exists_quietly(cache);
}

}  // namespace morvathen
