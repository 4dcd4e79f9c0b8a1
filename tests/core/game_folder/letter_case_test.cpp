// A client copied from a Windows disk keeps whatever letter case its files had there; Windows
// and Wine read them all the same, and so must the launcher.
#include <gtest/gtest.h>

#include "app/platform/files.hpp"
#include "core/basics/sha256.hpp"
#include "core/game_folder/game_check.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/game_folder/game_search.hpp"
#include "core/game_folder/realm_files.hpp"
#include "core/plan/patch_moves.hpp"
#include "core/plan/patch_plan.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/step_kind_printer.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using test::names_any_case;
using test::read_file;
using test::write_file;

constexpr std::string_view k_site = "https://morvathen.example";

// Where each of the client's files lies, spelled as on the copied disk.
struct Layout {
    const char* name;
    const char* program;
    const char* data;
    const char* lichking;
    const char* locale;  // the language folder
    const char* locale_archive;
    const char* realmlist;  // in the language folder
    const char* wtf;
    const char* config;
    const char* archive;  // patch-Z.MPQ in Data
    const char* addons;   // Interface/AddOns
    const char* guide;    // Guide.toc in Interface/AddOns
};

const std::vector<Layout> k_layouts = {
    {"as the client ships", "Wow.exe", "Data", "lichking.MPQ", "enUS", "locale-enUS.MPQ",
     "realmlist.wtf", "WTF", "Config.wtf", "patch-Z.MPQ", "Interface/AddOns", "Guide.toc"},
    {"capitals", "WOW.EXE", "DATA", "LICHKING.MPQ", "ENUS", "LOCALE-ENUS.MPQ", "REALMLIST.WTF",
     "WTF", "CONFIG.WTF", "PATCH-Z.MPQ", "INTERFACE/ADDONS", "GUIDE.TOC"},
    {"small letters", "wow.exe", "data", "lichking.mpq", "enus", "locale-enus.mpq", "realmlist.wtf",
     "wtf", "config.wtf", "patch-z.mpq", "interface/addons", "guide.toc"},
    {"mixed", "WoW.exe", "Data", "LichKing.MPQ", "enGB", "Locale-enGB.mpq", "RealmList.wtf", "Wtf",
     "config.WTF", "Patch-Z.mpq", "interface/AddOns", "guide.TOC"},
};

void make_layout(const fs::path& game, const Layout& layout) {
    const fs::path data = game / layout.data;
    write_file(game / layout.program, test::executable_bytes(k_client_version));
    write_file(data / layout.lichking, "MPQ");
    write_file(data / layout.locale / layout.locale_archive, "MPQ");
    write_file(data / layout.locale / layout.realmlist, "set realmlist old.example\r\n");
    write_file(game / layout.wtf / layout.config,
               "SET realmName \"Old\"\r\nSET gxWindow \"1\"\r\n");
    write_file(data / layout.archive, "zzz");
    write_file(game / layout.addons / layout.guide, "guide");
}

// One entry per name, whatever the case: nothing was made beside the client's own files.
void expect_single_spellings(const fs::path& game, const Layout& layout) {
    const fs::path data = game / layout.data;
    EXPECT_EQ(names_any_case(game, "Data"), std::vector<std::string>{layout.data});
    EXPECT_EQ(names_any_case(game, "WTF"), std::vector<std::string>{layout.wtf});
    EXPECT_EQ(names_any_case(game, "Interface").size(), 1u);
    EXPECT_EQ(names_any_case(data, layout.locale), std::vector<std::string>{layout.locale});
    EXPECT_EQ(names_any_case(data / layout.locale, "realmlist.wtf"),
              std::vector<std::string>{layout.realmlist});
    EXPECT_EQ(names_any_case(game / layout.wtf, "Config.wtf"),
              std::vector<std::string>{layout.config});
    EXPECT_LE(names_any_case(data, "patch-Z.MPQ").size(), 1u);
    EXPECT_LE(names_any_case(game / layout.addons, "Guide.toc").size(), 1u);
}

TEST(LetterCase, TheCheckAndTheSearchFindTheClient) {
    for (const auto& layout : k_layouts) {
        SCOPED_TRACE(layout.name);
        const test::TempDir root;
        const auto game = root / "Games" / "WoW";
        make_layout(game, layout);

        const auto check = check_game_folder(game);
        EXPECT_TRUE(check.ok) << check.problem.value_or("");
        EXPECT_EQ(check.locale, layout.locale);
        EXPECT_EQ(detect_locale(game), layout.locale);

        const auto found = find_game_folders({root.path()}, {});
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].path, game.string());
        EXPECT_TRUE(found[0].ok);
        EXPECT_EQ(find_game_folders({}, {game}).size(), 1u);
        // The player picked the program itself.
        EXPECT_EQ(check_picked_path(game / layout.program).path, game.string());
    }
}

TEST(LetterCase, RealmFilesAreWrittenOverTheClientsOwn) {
    for (const auto& layout : k_layouts) {
        SCOPED_TRACE(layout.name);
        const test::TempDir root;
        const auto game = root / "game";
        make_layout(game, layout);
        const std::string locale = check_game_folder(game).locale.value_or("");
        EXPECT_FALSE(is_realm_set(game, locale, "logon.example", "Morvathen"));

        ASSERT_TRUE(write_realm_files(game, locale, "logon.example", "Morvathen",
                                      platform::replace_file_durably));
        ASSERT_TRUE(write_account_name(game, "Jaina", platform::replace_file_durably));
        EXPECT_TRUE(is_realm_set(game, locale, "logon.example", "Morvathen"));
        expect_single_spellings(game, layout);
        EXPECT_EQ(read_file(game / layout.data / layout.locale / layout.realmlist),
                  "set realmlist logon.example\r\n");
        EXPECT_EQ(read_file(game / layout.wtf / layout.config),
                  "SET realmName \"Morvathen\"\r\nSET gxWindow \"1\"\r\nSET accountName "
                  "\"Jaina\"\r\n");

        write_file(game / "CACHE" / "WDB" / "x.wdb", "x");
        EXPECT_TRUE(clear_cache(game));
        EXPECT_FALSE(fs::exists(game / "CACHE"));
    }
}

TEST(LetterCase, ThePlanKnowsTheArchivesAndFilesThatAreThere) {
    for (const auto& layout : k_layouts) {
        SCOPED_TRACE(layout.name);
        const test::TempDir root;
        const auto game = root / "game";
        make_layout(game, layout);
        Prefs prefs;
        LauncherFeed feed;
        feed.realmlist = "logon.example";
        feed.realms = {
            RealmDef{.id = "morvathen", .name = "Morvathen", .patches = {"patch-Z.MPQ"}},
            RealmDef{.id = "ptr", .name = "Test Realm", .patches = {}},
        };
        feed.files = {ManagedFile{.path = "Interface\\AddOns\\Guide.toc",
                                  .url = std::string(k_site) + "/files/guide",
                                  .sha256 = sha256_hex("guide"),
                                  .size = 5,
                                  .realms = {"morvathen"}}};
        const std::optional<PatchManifest> manifest = PatchManifest{
            {"patch-Z.MPQ", {.version = "z-1", .sha256 = sha256_hex("zzz"), .size = 3}}};
        const auto plan = [&] {
            return build_plan(PlanInput{.game_dir = game,
                                        .check = check_game_folder(game),
                                        .prefs = prefs,
                                        .feed = feed,
                                        .manifest = manifest,
                                        .site_base = std::string(k_site)});
        };

        const auto current = plan();
        EXPECT_EQ(current.steps.size(), 1u);  // only the realm files
        ASSERT_EQ(current.patches.size(), 1u);
        EXPECT_EQ(current.patches[0].state, "active");

        // To the other realm and back: the client's own copies move aside and return, and
        // nothing is downloaded or made beside them.
        for (const auto* realm : {"ptr", "morvathen"}) {
            prefs.realm = realm;
            const auto switched = plan();
            for (const auto& step : switched.steps) {
                if (is_move_step(step)) {
                    ASSERT_TRUE(run_move(game, step, platform::move_file_durably)) << step.name;
                } else {
                    EXPECT_EQ(step.kind, StepKind::realmlist);
                }
            }
            expect_single_spellings(game, layout);
        }
        EXPECT_EQ(plan().patches[0].state, "active");
        EXPECT_EQ(names_any_case(game / layout.data, "patch-Z.MPQ").size(), 1u);
        EXPECT_EQ(names_any_case(game / layout.addons, "Guide.toc").size(), 1u);
        EXPECT_EQ(read_file(*managed_path(game, "Interface/AddOns/Guide.toc")), "guide");
    }
}

}  // namespace
}  // namespace morvathen
