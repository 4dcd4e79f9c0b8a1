#include "core/prefs/prefs.hpp"

#include "core/game_folder/config_wtf.hpp"

namespace morvathen {

Result<> read_record(const Json& json, Prefs& prefs) {
    return k_prefs_fields.read(json, prefs);
}

Json write_record(const Prefs& prefs) {
    return k_prefs_fields.write(prefs);
}

std::string prefs_file_text(const Prefs& prefs) {
    return dump_pretty(write_record(prefs));
}

Prefs prefs_from_file_text(std::string_view text) {
    return read_record_text<Prefs>(text).value_or(Prefs{});
}

Result<Prefs> merge_prefs(const Prefs& current, const Json& changes) {
    Json merged = write_record(current);
    if (changes.is_object()) {
        for (const auto& [name, value] : changes.items()) {
            merged[name] = value;
        }
    }
    Prefs result;
    TRY_VOID(read_value(merged, result));
    // Written into the client's Config.wtf; the file on disk keeps what it holds.
    if (result.account_name && !is_config_value(*result.account_name)) {
        return fail_message("accountName may not hold line breaks or quotes");
    }
    return result;
}

}  // namespace morvathen
