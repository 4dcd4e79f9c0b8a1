#include "core/prefs/prefs.hpp"

#include "core/game_folder/config_wtf.hpp"

namespace morvathen {

Result<> read_record(const Json& json, Prefs& prefs) {
    return RecordReader(json)
        .optional("gameDir", prefs.game_dir)
        .optional("realm", prefs.realm)
        .optional("channel", prefs.channel)
        .optional("language", prefs.language)
        .optional("afterPlay", prefs.after_play)
        .optional("duskglass", prefs.duskglass)
        .optional("pendingPreset", prefs.pending_preset)
        .optional("downloadLimit", prefs.download_limit)
        .optional("autoUpdate", prefs.auto_update)
        .optional("accountName", prefs.account_name)
        .optional("installId", prefs.install_id)
        .optional("signedInAs", prefs.signed_in_as)
        .optional("autoLogin", prefs.auto_login)
        .optional("security", prefs.security)
        .optional("startWith", prefs.start_with)
        .optional("ownRunner", prefs.own_runner)
        .optional("sendCrashes", prefs.send_crashes)
        .optional("cacheClearedFor", prefs.cache_cleared_for)
        .finish();
}

Json write_record(const Prefs& prefs) {
    return Json{
        {"gameDir", write_value(prefs.game_dir)},
        {"realm", prefs.realm},
        {"channel", prefs.channel},
        {"language", write_value(prefs.language)},
        {"afterPlay", prefs.after_play},
        {"duskglass", prefs.duskglass},
        {"pendingPreset", write_value(prefs.pending_preset)},
        {"downloadLimit", prefs.download_limit},
        {"autoUpdate", prefs.auto_update},
        {"accountName", write_value(prefs.account_name)},
        {"installId", prefs.install_id},
        {"signedInAs", write_value(prefs.signed_in_as)},
        {"autoLogin", prefs.auto_login},
        {"security", write_value(prefs.security)},
        {"startWith", write_value(prefs.start_with)},
        {"ownRunner", write_value(prefs.own_runner)},
        {"sendCrashes", prefs.send_crashes},
        {"cacheClearedFor", write_value(prefs.cache_cleared_for)},
    };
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
