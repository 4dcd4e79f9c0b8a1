#include "core/site/launcher_feed.hpp"

#include "core/game_folder/config_wtf.hpp"

namespace morvathen {

Result<> read_record(const Json& json, ManagedFile& file) {
    return k_managed_file_fields.read(json, file);
}

Result<> read_record(const Json& json, RealmDef& realm) {
    TRY_VOID(k_realm_fields.read(json, realm));
    // The name is written into the client's Config.wtf.
    if (!is_config_value(realm.name)) {
        return fail_message("member `name`: line breaks and quotes are not allowed");
    }
    return {};
}

Result<> read_record(const Json& json, Notice& notice) {
    return k_notice_fields.read(json, notice);
}

Result<> read_record(const Json& json, LauncherFeed& feed) {
    TRY_VOID(k_launcher_feed_fields.read(json, feed));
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
    return k_patch_fields.read(json, patch);
}

Result<> read_record(const Json& json, DuskglassFeed& release) {
    return k_duskglass_release_fields.read(json, release);
}

Json write_record(const ManagedFile& file) {
    return k_managed_file_fields.write(file);
}

Json write_record(const RealmDef& realm) {
    return k_realm_fields.write(realm);
}

Json write_record(const Notice& notice) {
    return k_notice_fields.write(notice);
}

Json write_record(const LauncherFeed& feed) {
    return k_launcher_feed_fields.write(feed);
}

Json write_record(const PatchFeed& patch) {
    return k_patch_fields.write(patch);
}

Json write_record(const DuskglassFeed& release) {
    return k_duskglass_release_fields.write(release);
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
