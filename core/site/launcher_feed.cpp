#include "core/site/launcher_feed.hpp"

#include "core/game_folder/config_wtf.hpp"

namespace morvathen {

Result<> read_record(const Json& json, ManagedFile& file) {
    return RecordReader(json)
        .required("path", file.path)
        .required("url", file.url)
        .required("sha256", file.sha256)
        .required("size", file.size)
        .optional("version", file.version)
        .optional("realms", file.realms)
        .optional("requiresDuskglass", file.requires_duskglass)
        .finish();
}

Result<> read_record(const Json& json, RealmDef& realm) {
    TRY_VOID(RecordReader(json)
                 .required("id", realm.id)
                 .required("name", realm.name)
                 .optional("tagline", realm.tagline)
                 .required("patches", realm.patches)
                 .required("image", realm.image)
                 .optional("accent", realm.accent)
                 .optional("hidden", realm.hidden)
                 .optional("minSecurity", realm.min_security)
                 .optional("managePatches", realm.manage_patches)
                 .optional("badge", realm.badge)
                 .optional("backgrounds", realm.backgrounds)
                 .optional("cacheStamp", realm.cache_stamp)
                 .finish());
    // The name is written into the client's Config.wtf.
    if (!is_config_value(realm.name)) {
        return fail_message("member `name`: line breaks and quotes are not allowed");
    }
    return {};
}

Result<> read_record(const Json& json, Notice& notice) {
    return RecordReader(json)
        .required("id", notice.id)
        .optional("level", notice.level)
        .required("text", notice.text)
        .optional("url", notice.url)
        .finish();
}

Result<> read_record(const Json& json, LauncherFeed& feed) {
    TRY_VOID(RecordReader(json)
                 .required("realmlist", feed.realmlist)
                 .required("realms", feed.realms)
                 .required("patchesUrl", feed.patches_url)
                 .required("duskglass", feed.duskglass)
                 .optional("news", feed.news)
                 .optional("files", feed.files)
                 .optional("notice", feed.notice)
                 .finish());
    if (feed.realms.empty()) {
        return fail_message("the feed lists no realm");
    }
    // Written into realmlist.wtf and Config.wtf.
    if (!is_config_value(feed.realmlist)) {
        return fail_message("member `realmlist`: line breaks and quotes are not allowed");
    }
    return {};
}

Result<> read_record(const Json& json, PatchFeed& patch) {
    return RecordReader(json)
        .required("version", patch.version)
        .required("sha256", patch.sha256)
        .required("size", patch.size)
        .finish();
}

Result<> read_record(const Json& json, DuskglassFeed& release) {
    return RecordReader(json)
        .required("version", release.version)
        .required("date", release.date)
        .required("url", release.url)
        .required("size", release.size)
        .required("sha256", release.sha256)
        .required("notes", release.notes)
        .required("source", release.source)
        .required("credits", release.credits)
        .finish();
}

Json write_record(const ManagedFile& file) {
    return Json{{"path", file.path},
                {"url", file.url},
                {"sha256", file.sha256},
                {"size", file.size},
                {"version", file.version},
                {"realms", write_value(file.realms)},
                {"requiresDuskglass", file.requires_duskglass}};
}

Json write_record(const RealmDef& realm) {
    return Json{{"id", realm.id},
                {"name", realm.name},
                {"tagline", write_value(realm.tagline)},
                {"patches", write_value(realm.patches)},
                {"image", realm.image},
                {"accent", realm.accent},
                {"hidden", realm.hidden},
                {"minSecurity", realm.min_security},
                {"managePatches", realm.manage_patches},
                {"badge", write_value(realm.badge)},
                {"backgrounds", write_value(realm.backgrounds)},
                {"cacheStamp", realm.cache_stamp}};
}

Json write_record(const Notice& notice) {
    return Json{{"id", notice.id},
                {"level", notice.level},
                {"text", write_value(notice.text)},
                {"url", write_value(notice.url)}};
}

Json write_record(const LauncherFeed& feed) {
    return Json{{"realmlist", feed.realmlist},       {"realms", write_value(feed.realms)},
                {"patchesUrl", feed.patches_url},    {"duskglass", write_value(feed.duskglass)},
                {"news", write_value(feed.news)},    {"files", write_value(feed.files)},
                {"notice", write_value(feed.notice)}};
}

Json write_record(const PatchFeed& patch) {
    return Json{{"version", patch.version}, {"sha256", patch.sha256}, {"size", patch.size}};
}

Json write_record(const DuskglassFeed& release) {
    return Json{{"version", release.version}, {"date", release.date},      {"url", release.url},
                {"size", release.size},       {"sha256", release.sha256},  {"notes", release.notes},
                {"source", release.source},   {"credits", release.credits}};
}

std::optional<std::string> duskglass_address(const LauncherFeed& feed, std::string_view channel) {
    if (const auto found = feed.duskglass.find(std::string(channel));
        found != feed.duskglass.end()) {
        return found->second;
    }
    if (const auto stable = feed.duskglass.find("stable"); stable != feed.duskglass.end()) {
        return stable->second;
    }
    return std::nullopt;
}

std::string default_launcher_feed_text(std::string_view site) {
    const std::string base(site);
    // Kept in the form the site publishes it: CR LF line ends, one-space indentation.
    std::string text = R"({
 "realmlist": "logon.morvathen.example",
 "realms": [
  {
   "id": "morvathen",
   "name": "Morvathen",
   "tagline": {
    "en": "Wrath of the Lich King, as it was, polished",
    "fr": "Wrath of the Lich King, fidèle et peaufiné"
   },
   "patches": [
    "patch-Z.MPQ"
   ],
   "image": "realms/morvathen.webp",
   "accent": "gold"
  },
  {
   "id": "coldspire",
   "name": "Coldspire",
   "tagline": {
    "en": "WotLK+: new spells, items and a progressive world",
    "fr": "WotLK+ : nouveaux sorts, objets et monde progressif"
   },
   "patches": [
    "patch-W.MPQ"
   ],
   "image": "realms/coldspire.webp",
   "accent": "ice"
  }
 ],
 "patchesUrl": "@SITE@/patches/",
 "duskglass": {
  "stable": "@SITE@/patches/duskglass/latest.json",
  "test": "@SITE@/patches/duskglass/test.json"
 }
})";
    std::string crlf;
    crlf.reserve(text.size() + 64);
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    for (std::size_t at = crlf.find("@SITE@"); at != std::string::npos; at = crlf.find("@SITE@")) {
        crlf.replace(at, 6, base);
    }
    return crlf;
}

Result<LauncherFeed> default_launcher_feed(std::string_view site) {
    return with_context(read_record_text<LauncherFeed>(default_launcher_feed_text(site)),
                        "launcher.json");
}

}  // namespace morvathen
