#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/basics/json.hpp"
#include "core/basics/record_fields.hpp"

namespace morvathen {

// Everything the launcher remembers of the player's choices; `prefs.json` holds it.
struct Prefs {
    std::optional<std::string> game_dir;
    std::string realm = "morvathen";
    std::string channel = "stable";
    std::optional<std::string> language;
    std::string after_play = "minimize";
    bool duskglass = true;
    std::optional<std::string> pending_preset;
    std::uint64_t download_limit = 0;
    bool auto_update = true;
    std::optional<std::string> account_name;
    std::string install_id;
    std::optional<std::string> signed_in_as;
    bool auto_login = true;
    std::optional<std::uint8_t> security;
    std::optional<std::string> start_with;
    // A program the player picked by hand to start the game: still offered once another is chosen.
    std::optional<std::string> own_runner;
    bool send_crashes = true;
    std::optional<std::string> cache_cleared_for;

    bool operator==(const Prefs&) const = default;
};

// The file's members in file order; every one may be absent.
inline constexpr RecordFields k_prefs_fields{
    optional_field("gameDir", &Prefs::game_dir),
    optional_field("realm", &Prefs::realm),
    optional_field("channel", &Prefs::channel),
    optional_field("language", &Prefs::language),
    optional_field("afterPlay", &Prefs::after_play),
    optional_field("duskglass", &Prefs::duskglass),
    optional_field("pendingPreset", &Prefs::pending_preset),
    optional_field("downloadLimit", &Prefs::download_limit),
    optional_field("autoUpdate", &Prefs::auto_update),
    optional_field("accountName", &Prefs::account_name),
    optional_field("installId", &Prefs::install_id),
    optional_field("signedInAs", &Prefs::signed_in_as),
    optional_field("autoLogin", &Prefs::auto_login),
    optional_field("security", &Prefs::security),
    optional_field("startWith", &Prefs::start_with),
    optional_field("ownRunner", &Prefs::own_runner),
    optional_field("sendCrashes", &Prefs::send_crashes),
    optional_field("cacheClearedFor", &Prefs::cache_cleared_for),
};
static_assert(k_prefs_fields.size() == k_member_count<Prefs>);

Result<> read_record(const Json& json, Prefs& prefs);
Json write_record(const Prefs& prefs);

// The file's text: every member in order, nulls written, two-space indentation, no final newline.
std::string prefs_file_text(const Prefs& prefs);
// The record of a file's text; missing, broken or unreadable text yields the defaults.
Prefs prefs_from_file_text(std::string_view text);

// Merges a partial object into the record (members replace whole values) and reads it back.
// Anything but an object changes nothing.
Result<Prefs> merge_prefs(const Prefs& current, const Json& changes);

}  // namespace morvathen
