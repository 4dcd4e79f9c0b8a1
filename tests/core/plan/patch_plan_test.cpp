#include "core/plan/patch_plan.hpp"

#include <gtest/gtest.h>

#include "app/platform/files.hpp"
#include "core/basics/sha256.hpp"
#include "core/game_folder/realm_files.hpp"
#include "core/plan/patch_moves.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/step_kind_printer.hpp"

namespace morvathen {
namespace {

using test::read_file;
using test::TempFolder;
using test::write_file;

constexpr std::string_view k_site = "https://morvathen.example";

// Each step's kind and name, in the plan's order.
using Steps = std::vector<std::pair<StepKind, std::string>>;

// A client with two realms: Morvathen uses patch-Z, the test realm patch-W.
class PlanTest : public ::testing::Test {
protected:
    PlanTest() {
        test::make_client(game());
        feed.realmlist = "logon.morvathen.example";
        feed.realms = {
            RealmDef{.id = "morvathen", .name = "Morvathen", .patches = {"patch-Z.MPQ"}},
            RealmDef{.id = "ptr", .name = "Test Realm", .patches = {"patch-W.MPQ"}},
        };
        manifest = PatchManifest{
            {"patch-Z.MPQ", {.version = "z-2", .sha256 = sha256_hex("zzz"), .size = 3}},
            {"patch-W.MPQ", {.version = "w-7", .sha256 = sha256_hex("WWWW"), .size = 4}},
            {"patch-X.MPQ", {.version = "x-1", .sha256 = sha256_hex("x"), .size = 1}},
        };
    }

    const std::filesystem::path& game() const { return m_game.path(); }
    std::filesystem::path data(std::string_view name) const { return game() / "Data" / name; }
    std::filesystem::path kept(std::string_view name) const {
        return game() / "Morvathen" / "patches" / name;
    }

    Plan plan(ModPlan mod = {}) const {
        return build_plan(PlanInput{.game_dir = game(),
                                    .check = check_game_folder(game()),
                                    .prefs = prefs,
                                    .feed = feed,
                                    .manifest = manifest,
                                    .site_base = std::string(k_site),
                                    .mod = std::move(mod)});
    }

    // The chosen realm's files are already written, so only the steps under test remain.
    void point_client_at(std::string_view realm_name) {
        ASSERT_TRUE(write_realm_files(game(), "enUS", feed.realmlist, realm_name,
                                      platform::replace_file_durably));
    }

    static Steps steps_of(const Plan& plan) {
        Steps steps;
        for (const auto& step : plan.steps) {
            steps.emplace_back(step.kind, step.name);
        }
        return steps;
    }

    static std::vector<std::string> states_of(const Plan& plan) {
        std::vector<std::string> states;
        for (const auto& status : plan.patches) {
            states.push_back(status.name + " " + status.state);
        }
        return states;
    }

    void run_moves(const Plan& plan) {
        for (const auto& step : plan.steps) {
            ASSERT_TRUE(is_move_step(step)) << step_kind_text(step.kind);
            ASSERT_TRUE(run_move(game(), step, platform::move_file_durably));
        }
    }

    TempFolder m_game;
    Prefs prefs;
    LauncherFeed feed;
    std::optional<PatchManifest> manifest;
};

TEST_F(PlanTest, SwitchingRealmsMovesArchivesAsideAndBack) {
    prefs.realm = "ptr";
    point_client_at("Test Realm");
    write_file(data("patch-Z.MPQ"), "zzz");
    write_file(kept("patch-W.MPQ"), "WWWW");

    const auto to_test = plan();
    EXPECT_EQ(to_test.realm.id, "ptr");
    EXPECT_EQ(steps_of(to_test), (Steps{{StepKind::patch_back, "patch-W.MPQ"},
                                        {StepKind::patch_aside, "patch-Z.MPQ"}}));
    EXPECT_EQ(states_of(to_test),
              (std::vector<std::string>{"patch-W.MPQ aside", "patch-Z.MPQ active"}));
    run_moves(to_test);
    EXPECT_EQ(read_file(data("patch-W.MPQ")), "WWWW");
    EXPECT_EQ(read_file(kept("patch-Z.MPQ")), "zzz");
    EXPECT_FALSE(std::filesystem::exists(data("patch-Z.MPQ")));
    EXPECT_TRUE(plan().steps.empty());

    prefs.realm = "morvathen";
    point_client_at("Morvathen");
    const auto back = plan();
    EXPECT_EQ(steps_of(back), (Steps{{StepKind::patch_aside, "patch-W.MPQ"},
                                     {StepKind::patch_back, "patch-Z.MPQ"}}));
    run_moves(back);
    EXPECT_EQ(read_file(data("patch-Z.MPQ")), "zzz");
    EXPECT_EQ(read_file(kept("patch-W.MPQ")), "WWWW");
    EXPECT_TRUE(plan().steps.empty());
}

TEST_F(PlanTest, OutdatedOrMissingArchivesAreDownloaded) {
    point_client_at("Morvathen");
    write_file(data("patch-Z.MPQ"), "old");
    auto outdated = plan();
    ASSERT_EQ(outdated.steps.size(), 1u);
    EXPECT_EQ(outdated.steps[0], (PlanStep{.kind = StepKind::patch,
                                           .name = "patch-Z.MPQ",
                                           .size = 3,
                                           .from = std::nullopt,
                                           .to = "z-2"}));
    EXPECT_EQ(states_of(outdated),
              (std::vector<std::string>{"patch-W.MPQ missing", "patch-Z.MPQ outdated"}));
    EXPECT_EQ(outdated.patches[1], (PatchStatus{.name = "patch-Z.MPQ",
                                                .realms = {"Morvathen"},
                                                .state = "outdated",
                                                .version = "z-2",
                                                .size = 3}));

    // An outdated copy aside is not brought back.
    std::filesystem::remove(data("patch-Z.MPQ"));
    write_file(kept("patch-Z.MPQ"), "old");
    EXPECT_EQ(steps_of(plan()), (Steps{{StepKind::patch, "patch-Z.MPQ"}}));
    EXPECT_EQ(states_of(plan()),
              (std::vector<std::string>{"patch-W.MPQ missing", "patch-Z.MPQ outdated"}));
}

TEST_F(PlanTest, OfflineOnlyMissingArchivesCount) {
    manifest.reset();
    prefs.realm = "ptr";
    point_client_at("Test Realm");
    write_file(data("patch-W.MPQ"), "anything");
    auto offline = plan();
    EXPECT_TRUE(offline.steps.empty());
    EXPECT_EQ(states_of(offline),
              (std::vector<std::string>{"patch-W.MPQ active", "patch-Z.MPQ missing"}));
    EXPECT_EQ(offline.patches[0].version, std::nullopt);
    EXPECT_EQ(offline.patches[0].size, 0u);

    prefs.realm = "morvathen";
    point_client_at("Morvathen");
    EXPECT_EQ(steps_of(plan()), (Steps{{StepKind::patch_aside, "patch-W.MPQ"}}));
    write_file(kept("patch-Z.MPQ"), "whatever");
    EXPECT_EQ(steps_of(plan()), (Steps{{StepKind::patch_aside, "patch-W.MPQ"},
                                       {StepKind::patch_back, "patch-Z.MPQ"}}));
    EXPECT_EQ(states_of(plan()),
              (std::vector<std::string>{"patch-W.MPQ active", "patch-Z.MPQ aside"}));
}

TEST_F(PlanTest, AFolderNamedLikeAnArchiveIsNoCopyOfIt) {
    point_client_at("Morvathen");
    std::filesystem::create_directories(data("patch-Z.MPQ"));
    std::filesystem::create_directories(kept("patch-W.MPQ"));
    EXPECT_EQ(states_of(plan()),
              (std::vector<std::string>{"patch-W.MPQ missing", "patch-Z.MPQ missing"}));
    manifest.reset();
    EXPECT_EQ(states_of(plan()),
              (std::vector<std::string>{"patch-W.MPQ missing", "patch-Z.MPQ missing"}));
}

TEST_F(PlanTest, UnmanagedRealmPlansNoArchivesButListsThem) {
    feed.realms[0].manage_patches = false;
    point_client_at("Morvathen");
    write_file(data("patch-W.MPQ"), "WWWW");
    const auto unmanaged = plan();
    EXPECT_TRUE(unmanaged.steps.empty());
    EXPECT_EQ(states_of(unmanaged),
              (std::vector<std::string>{"patch-W.MPQ active", "patch-Z.MPQ missing"}));
}

TEST_F(PlanTest, ArchivesNoRealmNamesAreNeverListed) {
    point_client_at("Morvathen");
    write_file(data("patch-X.MPQ"), "stale");
    write_file(data("patch-Z.MPQ"), "zzz");
    const auto listed = plan();
    EXPECT_TRUE(listed.steps.empty());
    EXPECT_EQ(states_of(listed),
              (std::vector<std::string>{"patch-W.MPQ missing", "patch-Z.MPQ active"}));
}

TEST_F(PlanTest, ArchiveListedByTwoRealms) {
    feed.realms[1].patches.push_back("patch-Z.MPQ");
    write_file(data("patch-Z.MPQ"), "zzz");
    const auto shared = plan();
    EXPECT_EQ(shared.patches[1].realms, (std::vector<std::string>{"Morvathen", "Test Realm"}));
}

TEST_F(PlanTest, RealmFilesStepAndModStepsComeLast) {
    write_file(data("patch-Z.MPQ"), "zzz");
    const PlanStep mod_step{.kind = StepKind::duskglass,
                            .name = "Duskglass",
                            .size = 1400000,
                            .from = std::nullopt,
                            .to = "0.7.1"};
    const auto planned = plan(ModPlan{.present = true, .steps = {mod_step}});
    EXPECT_EQ(steps_of(planned),
              (Steps{{StepKind::realmlist, "Morvathen"}, {StepKind::duskglass, "Duskglass"}}));
    EXPECT_EQ(dump_compact(write_record(planned.steps[0])),
              R"({"kind":"realmlist","name":"Morvathen","size":0,"from":null,"to":null})");
}

TEST_F(PlanTest, NothingForAFolderThatIsNotAClient) {
    std::filesystem::remove(game() / "Data" / "lichking.MPQ");
    const auto none = plan();
    EXPECT_TRUE(none.steps.empty());
    EXPECT_TRUE(none.patches.empty());
}

ManagedFile managed(std::string path, std::string content, std::vector<std::string> realms = {}) {
    return ManagedFile{.path = std::move(path),
                       .url = std::string(k_site) + "/files/x",
                       .sha256 = sha256_hex(content),
                       .size = content.size(),
                       .version = "v1",
                       .realms = std::move(realms)};
}

TEST_F(PlanTest, ManagedFiles) {
    point_client_at("Morvathen");
    write_file(data("patch-Z.MPQ"), "zzz");
    feed.files = {
        managed("Interface\\AddOns\\Guide\\Guide.toc", "guide"),  // missing: download
        managed("Fonts/FRIZQT__.TTF", "font"),                    // current: nothing
        managed("WTF/ptr-only.txt", "ptr", {"ptr"}),              // other realm: aside
        managed("Data/kept.txt", "kept", {"morvathen"}),          // current copy aside: back
        managed("everywhere.txt", "new"),                         // never set aside
        managed("../outside.txt", "x"),                           // refused
    };
    write_file(game() / "Fonts" / "FRIZQT__.TTF", "font");
    write_file(game() / "WTF" / "ptr-only.txt", "ptr");
    write_file(game() / "Morvathen/patches/files/Data/kept.txt", "kept");
    write_file(game() / "everywhere.txt", "old");

    auto planned = plan();
    EXPECT_EQ(steps_of(planned), (Steps{
                                     {StepKind::file, "Interface\\AddOns\\Guide\\Guide.toc"},
                                     {StepKind::file_aside, "WTF/ptr-only.txt"},
                                     {StepKind::file_back, "Data/kept.txt"},
                                     {StepKind::file, "everywhere.txt"},
                                 }));
    EXPECT_EQ(planned.steps[0].size, 5u);
    EXPECT_EQ(planned.steps[0].to, "v1");

    for (const auto& step : planned.steps) {
        if (is_move_step(step)) {
            ASSERT_TRUE(run_move(game(), step, platform::move_file_durably));
        }
    }
    EXPECT_EQ(read_file(game() / "Morvathen/patches/files/WTF/ptr-only.txt"), "ptr");
    EXPECT_EQ(read_file(game() / "Data" / "kept.txt"), "kept");

    // Back on the other realm the file returns from its keeping place.
    prefs.realm = "ptr";
    point_client_at("Test Realm");
    write_file(data("patch-W.MPQ"), "WWWW");
    EXPECT_EQ(steps_of(plan()), (Steps{
                                    {StepKind::patch_aside, "patch-Z.MPQ"},
                                    {StepKind::file, "Interface\\AddOns\\Guide\\Guide.toc"},
                                    {StepKind::file_back, "WTF/ptr-only.txt"},
                                    {StepKind::file_aside, "Data/kept.txt"},
                                    {StepKind::file, "everywhere.txt"},
                                }));
}

TEST_F(PlanTest, ArchiveNamesThatAreNotPlainFileNamesAreIgnored) {
    point_client_at("Morvathen");
    write_file(data("patch-Z.MPQ"), "zzz");
    write_file(game() / "Data" / "enUS" / "locale-enUS.MPQ", "locale");
    const std::vector<std::string> unsafe = {"../Wow.exe",
                                             "../../x",
                                             "Data/../../x",
                                             "sub/patch-A.MPQ",
                                             "sub\\patch-A.MPQ",
                                             "C:patch-A.MPQ",
                                             "..",
                                             ".",
                                             "",
                                             std::string("patch-A.MPQ\0.txt", 16),
                                             "/etc/passwd",
                                             "patch-A.MPQ.",
                                             "patch-A.MPQ ",
                                             "CON",
                                             "nul.MPQ",
                                             "COM1.MPQ",
                                             "patch\x01.MPQ",
                                             "PATCH-~1.MPQ",
                                             "patch-A.MPQ:stream"};
    feed.realms[1].patches = unsafe;
    feed.realms[1].patches.push_back("patch-W.MPQ");
    for (const auto& name : unsafe) {
        (*manifest)[name] = {.version = "1", .sha256 = sha256_hex("x"), .size = 1};
    }
    // The current realm lists them too: nothing may be downloaded under such a name.
    feed.realms[0].patches.insert(feed.realms[0].patches.end(), unsafe.begin(), unsafe.end());

    const auto planned = plan();
    EXPECT_TRUE(planned.steps.empty()) << testing::PrintToString(steps_of(planned));
    EXPECT_EQ(states_of(planned),
              (std::vector<std::string>{"patch-W.MPQ missing", "patch-Z.MPQ active"}));
    EXPECT_EQ(planned.ignored.size(), 2 * (unsafe.size()));
    for (const auto& line : planned.ignored) {
        EXPECT_NE(line.find("ignored: not a plain file name"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_NE(std::ranges::find(planned.ignored,
                                R"(archive "../Wow.exe" ignored: not a plain file name)"),
              planned.ignored.end());
    EXPECT_NE(std::ranges::find(planned.ignored,
                                R"(manifest entry "../Wow.exe" ignored: not a plain file name)"),
              planned.ignored.end());
    // A realm without them plans nothing unsafe either.
    prefs.realm = "ptr";
    point_client_at("Test Realm");
    EXPECT_EQ(steps_of(plan()),
              (Steps{{StepKind::patch, "patch-W.MPQ"}, {StepKind::patch_aside, "patch-Z.MPQ"}}));
}

// Names straight from the feed's text, as a hostile site would send them: none is planned, and
// a plain one beside them still is.
TEST_F(PlanTest, HostileFileAndArchiveNamesInTheFeedTextAreIgnored) {
    point_client_at("Morvathen");
    write_file(data("patch-Z.MPQ"), "zzz");
    const auto file = [](std::string_view path) {
        return std::string(R"({"path": ")") + std::string(path) +
               R"(", "url": "https://morvathen.example/files/x", "sha256": ")" + sha256_hex("x") +
               R"(", "size": 1})";
    };
    std::string files = "[";
    for (const auto path :
         {R"(tool.dll\u0000.txt)", R"(Interface/tool.exe.)", R"(Interface\\run.bat )", R"(CON)",
          R"(Interface/nul.txt)", R"(lpt1/readme.txt)", R"(readme.txt:tool.exe)", R"(a\u001b.txt)",
          R"(./Morvathen/hold.txt)", R"(MORVAT~1/hold.txt)", R"(./ok/./x.txt)"}) {
        files += (files.size() > 1 ? ", " : "") + file(path);
    }
    files += "]";
    const auto text = std::string(R"({"realmlist": "logon.morvathen.example", "realms": [)") +
                      R"({"id": "morvathen", "name": "Morvathen", "image": "a", "patches": )" +
                      R"(["patch-Z.MPQ", "nul.MPQ", "patch-Y.MPQ.", "patch\u0000.MPQ"]}],)" +
                      R"( "patchesUrl": "https://morvathen.example/patches/", "duskglass": {},)" +
                      R"( "files": )" + files + "}";
    auto parsed = read_record_text<LauncherFeed>(text);
    ASSERT_THAT(parsed, test::IsOk());
    ASSERT_EQ(parsed->files.size(), 11u);
    EXPECT_EQ(parsed->files[0].path, std::string("tool.dll\0.txt", 13));
    feed = std::move(*parsed);
    for (const auto& name :
         {std::string("nul.MPQ"), std::string("patch-Y.MPQ."), std::string("patch\0.MPQ", 10)}) {
        (*manifest)[name] = {.version = "1", .sha256 = sha256_hex("x"), .size = 1};
    }
    const auto planned = plan();
    EXPECT_EQ(steps_of(planned), (Steps{{StepKind::file, "./ok/./x.txt"}}));
    EXPECT_EQ(states_of(planned), std::vector<std::string>{"patch-Z.MPQ active"});
}

TEST_F(PlanTest, OnlyFilesAreSetAside) {
    point_client_at("Morvathen");
    write_file(data("patch-Z.MPQ"), "zzz");
    // Another realm names entries that are the player's folders here.
    feed.realms[1].patches = {"patch-W.MPQ", "enUS"};
    (*manifest)["enUS"] = {.version = "1", .sha256 = sha256_hex("x"), .size = 1};
    write_file(game() / "Data" / "enUS" / "locale-enUS.MPQ", "locale");
    write_file(game() / "Data" / "patch-W.MPQ" / "inside.txt", "a folder");
    write_file(game() / "Interface" / "AddOns" / "Mine" / "Mine.toc", "mine");
    feed.files = {managed("Interface", "x", {"ptr"}), managed("WTF/ptr-only.txt", "ptr", {"ptr"})};
    write_file(game() / "WTF" / "ptr-only.txt", "ptr");

    const auto planned = plan();
    EXPECT_EQ(steps_of(planned), (Steps{{StepKind::file_aside, "WTF/ptr-only.txt"}}));
    run_moves(planned);
    EXPECT_EQ(read_file(game() / "Data" / "enUS" / "locale-enUS.MPQ"), "locale");
    EXPECT_EQ(read_file(game() / "Data" / "patch-W.MPQ" / "inside.txt"), "a folder");
    EXPECT_EQ(read_file(game() / "Interface" / "AddOns" / "Mine" / "Mine.toc"), "mine");

    // Asked to all the same, the moves refuse and leave the folders in place.
    EXPECT_FALSE(run_move(game(), PlanStep{.kind = StepKind::patch_aside, .name = "enUS"},
                          platform::move_file_durably));
    EXPECT_FALSE(run_move(game(), PlanStep{.kind = StepKind::file_aside, .name = "Interface"},
                          platform::move_file_durably));
    EXPECT_EQ(read_file(game() / "Data" / "enUS" / "locale-enUS.MPQ"), "locale");
    EXPECT_EQ(read_file(game() / "Interface" / "AddOns" / "Mine" / "Mine.toc"), "mine");
}

TEST_F(PlanTest, FilesThatRequireTheMod) {
    point_client_at("Morvathen");
    write_file(data("patch-Z.MPQ"), "zzz");
    auto shader = managed("Duskglass/extra.fx", "fx", {"morvathen"});
    shader.requires_duskglass = true;
    feed.files = {shader};
    struct Case {
        const char* name;
        bool wants_mod;
        bool present;
        Steps steps;
    };
    const std::vector<Case> cases = {
        {"wanted and present", true, true, {{StepKind::file, "Duskglass/extra.fx"}}},
        {"mod unknown", true, false, {}},
        {"player turned it off", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.duskglass = c.wants_mod;
        EXPECT_EQ(steps_of(plan(ModPlan{.present = c.present, .steps = {}})), c.steps);
    }
    // Unwanted only because of the mod: left in place.
    write_file(game() / "Duskglass" / "extra.fx", "old");
    prefs.duskglass = false;
    EXPECT_TRUE(plan().steps.empty());
}

TEST_F(PlanTest, FailedMoves) {
    const auto archive =
        run_move(game(), PlanStep{.kind = StepKind::patch_back, .name = "patch-Q.MPQ"},
                 platform::move_file_durably);
    ASSERT_FALSE(archive);
    EXPECT_FALSE(archive.error().first_coded());
    const auto file =
        run_move(game(), PlanStep{.kind = StepKind::file_back, .name = "Fonts/none.ttf"},
                 platform::move_file_durably);
    ASSERT_THAT(file, test::HasCode("cannotWrite", "Fonts/none.ttf"));
}

TEST_F(PlanTest, AsideReplacesAnOlderCopy) {
    write_file(data("patch-W.MPQ"), "new");
    write_file(kept("patch-W.MPQ"), "older");
    ASSERT_TRUE(run_move(game(), PlanStep{.kind = StepKind::patch_aside, .name = "patch-W.MPQ"},
                         platform::move_file_durably));
    EXPECT_EQ(read_file(kept("patch-W.MPQ")), "new");
    write_file(data("patch-W.MPQ"), "in the way");
    ASSERT_TRUE(run_move(game(), PlanStep{.kind = StepKind::patch_back, .name = "patch-W.MPQ"},
                         platform::move_file_durably));
    EXPECT_EQ(read_file(data("patch-W.MPQ")), "new");
}

TEST_F(PlanTest, TidyDeletesStaleKeptArchivesAndOldDownloads) {
    const auto now = std::filesystem::file_time_type::clock::now();
    write_file(kept("patch-Z.MPQ"), "stale");
    write_file(kept("patch-W.MPQ"), "WWWW");
    write_file(kept("unlisted.MPQ"), "mine");
    write_file(kept("files/WTF/x.txt"), "x");
    const auto downloads = game() / "Morvathen" / "download";
    write_file(downloads / "old.part", "x");
    write_file(downloads / "fresh.part", "x");
    std::filesystem::last_write_time(downloads / "old.part", now - std::chrono::hours(24 * 8));
    std::filesystem::last_write_time(downloads / "fresh.part", now - std::chrono::hours(24 * 6));

    tidy_work_folder(game(), std::nullopt, nullptr, now);
    tidy_work_folder(game(), PatchManifest{}, nullptr, now);
    EXPECT_TRUE(std::filesystem::exists(kept("patch-Z.MPQ")));
    EXPECT_TRUE(std::filesystem::exists(downloads / "old.part"));

    tidy_work_folder(game(), manifest, nullptr, now);
    EXPECT_FALSE(std::filesystem::exists(kept("patch-Z.MPQ")));
    EXPECT_TRUE(std::filesystem::exists(kept("patch-W.MPQ")));
    EXPECT_TRUE(std::filesystem::exists(kept("unlisted.MPQ")));
    EXPECT_TRUE(std::filesystem::exists(kept("files/WTF/x.txt")));
    EXPECT_FALSE(std::filesystem::exists(downloads / "old.part"));
    EXPECT_TRUE(std::filesystem::exists(downloads / "fresh.part"));
}

TEST(PlanSteps, ArchiveStepsEmptyTheCache) {
    for (const auto kind : {StepKind::patch, StepKind::patch_aside, StepKind::patch_back}) {
        EXPECT_TRUE(changes_archives(PlanStep{.kind = kind})) << step_kind_text(kind);
    }
    for (const auto kind : {StepKind::file, StepKind::file_aside, StepKind::file_back,
                            StepKind::realmlist, StepKind::duskglass, StepKind::setup}) {
        EXPECT_FALSE(changes_archives(PlanStep{.kind = kind})) << step_kind_text(kind);
    }
}

}  // namespace
}  // namespace morvathen
