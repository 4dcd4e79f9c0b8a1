// The operator's build: a release folder in, the site's documents out as the launcher reads
// them, refusals that name the file and the reason and write nothing, and a second build of the
// same input that changes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/publish/published_site.hpp"
#include "app/publish/site_check.hpp"
#include "app/publish/site_writer.hpp"
#include "core/basics/base64.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/sha256.hpp"
#include "core/plan/managed_files.hpp"
#include "core/site/document_limit.hpp"
#include "core/site/launcher_feed.hpp"
#include "core/update/release_description.hpp"
#include "tests/app/publish/publish_fixture.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::publish {
namespace {

namespace fs = std::filesystem;
using test::build_site;
using test::folder_state;
using test::IsOk;
using test::read_file;
using test::ReleaseFolder;
using test::TempDir;
using ::testing::HasSubstr;

constexpr std::string_view k_base = "https://site.example";
constexpr std::string_view k_launcher_package =
    "patches/launcher/stable/linux-x86_64/morvathen-9.0.0.zip";

template <typename T>
T read_site_record(const fs::path& site, std::string_view path) {
    auto record = read_record_text<T>(read_file(site / path));
    EXPECT_THAT(record, IsOk()) << path;
    return record ? std::move(*record) : T{};
}

TEST(PublishBuild, WritesTheDocumentsTheLauncherReads) {
    ReleaseFolder release;
    TempDir site;
    ASSERT_THAT(build_site(release, site.path(), std::string(k_base)), IsOk());

    const auto feed = read_site_record<LauncherFeed>(site.path(), "patches/launcher/launcher.json");
    EXPECT_EQ(feed.realmlist, "logon.example");
    ASSERT_EQ(feed.realms.size(), 2u);
    EXPECT_EQ(feed.realms[1].badge, "WotLK+");
    EXPECT_EQ(feed.patches_url, "https://site.example/patches/");
    EXPECT_EQ(feed.duskglass,
              (Texts{{"stable", "https://site.example/patches/duskglass/latest.json"},
                     {"test", "https://site.example/patches/duskglass/test.json"}}));
    ASSERT_TRUE(feed.notice);
    EXPECT_EQ(feed.notice->level, "warning");
    EXPECT_EQ(feed.news.size(), 1u);
    ASSERT_EQ(feed.files.size(), 1u);
    const ManagedFile& file = feed.files.front();
    EXPECT_EQ(file.path, "Interface/Morvathen/welcome.txt");
    EXPECT_EQ(file.url, "https://site.example/patches/files/Interface/Morvathen/welcome.txt");
    EXPECT_EQ(file.sha256, sha256_hex("Welcome to Coldspire!\r\n"));
    EXPECT_EQ(file.realms, std::vector<std::string>{"coldspire"});
    EXPECT_TRUE(is_allowed(file, k_base));
    EXPECT_EQ(read_file(site / "patches/files/Interface/Morvathen/welcome.txt"),
              "Welcome to Coldspire!\r\n");

    const auto manifest = read_site_record<PatchManifest>(site.path(), "patches/manifest.json");
    ASSERT_EQ(manifest.size(), 2u);
    const std::string archive = read_file(release / "patches/patch-Z.MPQ");
    EXPECT_EQ(manifest.at("patch-Z.MPQ"),
              (PatchFeed{"2026-12-01 18:00", sha256_hex(archive), archive.size()}));
    EXPECT_EQ(read_file(site / "patches/patch-Z.MPQ"), archive);
    // Without a version of its own an archive shows its date.
    EXPECT_THAT(manifest.at("patch-W.MPQ").version,
                ::testing::MatchesRegex("20[0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]"));

    const auto stable =
        read_site_record<DuskglassFeed>(site.path(), "patches/duskglass/latest.json");
    const std::string package = read_file(release / "duskglass/stable/Duskglass-0.7.0.zip");
    EXPECT_EQ(stable,
              (DuskglassFeed{
                  .version = "0.7.0",
                  .date = "2026-11-06 18:00",
                  .url = "https://site.example/patches/duskglass/stable/Duskglass-0.7.0.zip",
                  .size = package.size(),
                  .sha256 = sha256_hex(package),
                  .notes = "Fog",
                  .source = "https://source.example/dg",
                  .credits = "The team",
              }));
    EXPECT_EQ(read_site_record<DuskglassFeed>(site.path(), "patches/duskglass/test.json").version,
              "0.7.1");

    const auto update =
        read_site_record<update::ReleaseDescription>(site.path(), "patches/launcher/update.json");
    EXPECT_EQ(update.version, "9.0.0");
    ASSERT_TRUE(update.platforms.contains("linux-x86_64"));
    EXPECT_EQ(update.platforms.at("linux-x86_64").url,
              "https://site.example/patches/launcher/stable/linux-x86_64/morvathen-9.0.0.zip");
    // No test channel in the release folder: its players get the stable release.
    EXPECT_EQ(read_file(site / "patches/launcher/update-test.json"),
              read_file(site / "patches/launcher/update.json"));

    const auto key = update::parse_minisign_key(read_file(release.public_key_file()));
    ASSERT_THAT(key, IsOk());
    auto published = folder_site(site.path());
    const auto faults = check_site(*published, *key);
    for (const auto& fault : faults) {
        ADD_FAILURE() << fault.where << ": " << fault.why;
    }
}

TEST(PublishBuild, ASecondBuildOfTheSameInputChangesNothing) {
    ReleaseFolder release;
    TempDir site;
    ASSERT_THAT(build_site(release, site.path(), std::string(k_base)), IsOk());
    const auto before = folder_state(site.path());
    ASSERT_FALSE(before.empty());
    // A copied archive gets a new date but the same bytes: it keeps the version it was published
    // with.
    fs::last_write_time(
        release / "patches/patch-W.MPQ",
        fs::last_write_time(release / "patches/patch-W.MPQ") - std::chrono::hours(50));

    const auto options = release.options(std::string(k_base));
    const auto outputs = plan_site(release.path(), site.path(), options);
    ASSERT_THAT(outputs, IsOk());
    const auto summary = write_site(*outputs, site.path(), {});
    ASSERT_THAT(summary, IsOk());
    EXPECT_EQ(summary->written, 0u);
    EXPECT_EQ(summary->unchanged, before.size());
    EXPECT_TRUE(folder_state(site.path()) == before);
}

TEST(PublishBuild, RefusesWhatTheLauncherWouldRefuseAndWritesNothing) {
    struct Case {
        std::string name;
        std::function<void(const ReleaseFolder&)> change;
        std::string message;  // the file, then why
    };
    const std::string huge_news(k_document_max_bytes, 'x');
    const std::vector<Case> cases = {
        {"no feed", [](const auto& r) { fs::remove(r / "feed.json"); },
         "feed.json: missing: it gives the realms and the logon server"},
        {"feed not JSON", [](const auto& r) { r.write("feed.json", "{\"realmlist\": "); },
         "feed.json: "},
        {"realm without picture",
         [](const auto& r) {
             r.write("feed.json", R"({"realmlist": "l", "realms": [{"id": "a", "name": "A",
                 "patches": []}]})");
         },
         "feed.json: member `realms`: item 0: missing member `image`"},
        {"no realm",
         [](const auto& r) { r.write("feed.json", R"({"realmlist": "l", "realms": []})"); },
         "feed.json: no realm: the launcher needs at least one"},
        {"archive missing", [](const auto& r) { fs::remove(r / "patches/patch-W.MPQ"); },
         "patches/patch-W.MPQ: missing, but realm coldspire needs it"},
        {"archive name refused in the feed",
         [](const auto& r) {
             r.write("feed.json", R"({"realmlist": "l", "realms": [{"id": "a", "name": "A",
                 "patches": ["CON.MPQ"], "image": "a.webp"}]})");
         },
         "feed.json: realm a: \"CON.MPQ\" is not a file name the launcher accepts"},
        {"archive name refused on the disk",
         [](const auto& r) { r.write("patches/patch-Z.MPQ.", "x"); },
         "patches/patch-Z.MPQ.: not a file name the launcher accepts"},
        {"archive named like the manifest",
         [](const auto& r) { r.write("patches/Manifest.json", "{}"); },
         "patches/Manifest.json: the name of one of the site's own documents or folders"},
        {"loose program", [](const auto& r) { r.write("files/Interface/tool.DLL", "MZ"); },
         "files/Interface/tool.DLL: a program or script type, which the launcher never keeps"},
        {"loose file in the work folder",
         [](const auto& r) { r.write("files/morvathen/x.txt", "x"); },
         "files/morvathen/x.txt: inside the launcher's work folder Morvathen"},
        {"listed loose file missing",
         [](const auto& r) { fs::remove(r / "files/Interface/Morvathen/welcome.txt"); },
         "files/Interface/Morvathen/welcome.txt: missing, but feed.json lists it"},
        {"oversized feed",
         [&huge_news](const auto& r) {
             r.write("feed.json", R"({"realmlist": "l", "realms": [{"id": "morvathen", "name": "M",
                 "patches": [], "image": "a.webp"}], "news": [")" +
                                      huge_news + "\"]}");
         },
         "patches/launcher/launcher.json: 3355"},
        {"mod package unreadable",
         [](const auto& r) { r.write("duskglass/stable/Duskglass-0.7.0.zip", "not an archive"); },
         "duskglass/stable/Duskglass-0.7.0.zip: the launcher would not install it: badPackage"},
        {"mod package named without version",
         [](const auto& r) { r.write("duskglass/stable/Duskglass-new.zip", "x"); },
         "duskglass/stable/Duskglass-new.zip: neither a package (Duskglass-<version>.zip) nor "
         "release.json"},
        {"mod channel without package",
         [](const auto& r) { fs::remove(r / "duskglass/test/Duskglass-0.7.1.zip"); },
         "duskglass/test: no package (Duskglass-<version>.zip)"},
        {"launcher channel unknown",
         [](const auto& r) { r.write("launcher/beta/release.json", R"({"version": "9.1"})"); },
         "launcher/beta: the launcher asks for the channels stable and test alone"},
        {"launcher version not a number",
         [](const auto& r) { r.write("launcher/stable/release.json", R"({"version": "nine"})"); },
         "launcher/stable/release.json: version \"nine\" is not a dotted number"},
        {"launcher without release", [](const auto& r) { fs::remove_all(r / "launcher"); },
         "launcher/stable/release.json: missing: the launcher asks for its update description"},
        {"launcher package without the program",
         [](const auto& r) {
             test::write_zip(r / "launcher/stable/linux-x86_64/morvathen-9.0.0.zip",
                             {{"bin/morvathen", "the launcher"}});
         },
         "launcher/stable/linux-x86_64/morvathen-9.0.0.zip: the launcher would not install it: "},
        {"two launcher packages for one system",
         [](const auto& r) { r.write("launcher/stable/linux-x86_64/extra.zip", "x"); },
         "launcher/stable/linux-x86_64: must hold exactly one file: the system's package"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseFolder release;
        TempDir site;
        ASSERT_THAT(build_site(release, site.path(), std::string(k_base)), IsOk());
        const auto before = folder_state(site.path());
        c.change(release);
        const auto built = build_site(release, site.path(), std::string(k_base));
        ASSERT_FALSE(built);
        EXPECT_THAT(built.error().chain_text(), ::testing::StartsWith(c.message));
        EXPECT_TRUE(folder_state(site.path()) == before);
    }
}

TEST(PublishBuild, RefusesToPublishALauncherPackageWithoutAKey) {
    ReleaseFolder release;
    TempDir site;
    auto options = release.options(std::string(k_base));
    options.key.reset();
    const auto outputs = plan_site(release.path(), site.path(), options);
    ASSERT_FALSE(outputs);
    EXPECT_EQ(outputs.error().chain_text(),
              "launcher/stable/linux-x86_64/morvathen-9.0.0.zip: signing it needs the secret key "
              "(--secret-key)");
    EXPECT_TRUE(folder_state(site.path()).empty());
}

// Each fault the check finds in a site folder, where it names it.
TEST(PublishCheck, FindsEachFaultOfAFolder) {
    struct Case {
        std::string name;
        std::function<void(const fs::path& site, const ReleaseFolder& release)> change;
        std::string where;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"archive missing",
         [](const auto& s, const auto&) { fs::remove(s / "patches/patch-W.MPQ"); },
         "https://site.example/patches/patch-W.MPQ", "missing"},
        {"archive changed",
         [](const auto& s, const auto&) {
             std::string bytes = read_file(s / "patches/patch-Z.MPQ");
             bytes.back() ^= 1;
             test::write_file(s / "patches/patch-Z.MPQ", bytes);
         },
         "https://site.example/patches/patch-Z.MPQ", "its SHA-256 is "},
        {"loose file longer",
         [](const auto& s, const auto&) {
             test::write_file(s / "patches/files/Interface/Morvathen/welcome.txt",
                              "Welcome!!!!!!!!!!!!!!!!!!");
         },
         "https://site.example/patches/files/Interface/Morvathen/welcome.txt", "holds "},
        {"feed unreadable",
         [](const auto& s, const auto&) {
             test::write_file(s / "patches/launcher/launcher.json", "{");
         },
         "patches/launcher/launcher.json", ""},
        {"release record without version",
         [](const auto& s, const auto&) {
             test::write_file(s / "patches/duskglass/latest.json", R"({"date": "d"})");
         },
         "https://site.example/patches/duskglass/latest.json", "missing member `version`"},
        {"mod package missing",
         [](const auto& s, const auto&) {
             fs::remove(s / "patches/duskglass/test/Duskglass-0.7.1.zip");
         },
         "https://site.example/patches/duskglass/test/Duskglass-0.7.1.zip", "missing"},
        {"manifest without an archive a realm needs",
         [](const auto& s, const auto&) {
             auto manifest = parse_json(read_file(s / "patches/manifest.json")).value();
             manifest.erase("patch-W.MPQ");
             test::write_file(s / "patches/manifest.json", dump_pretty(manifest));
         },
         "https://site.example/patches/manifest.json",
         "realm coldspire needs patch-W.MPQ, which the manifest does not list"},
        {"launcher package changed",
         [](const auto& s, const auto&) {
             const fs::path package =
                 s / "patches/launcher/stable/linux-x86_64/morvathen-9.0.0.zip";
             std::string bytes = read_file(package);
             bytes.back() ^= 1;
             test::write_file(package, bytes);
         },
         "patches/launcher/update.json: linux-x86_64", "the package's signature does not verify"},
        {"launcher signed with another key",
         [](const auto& s, const auto& r) {
             auto other = update::parse_minisign_secret_key(read_file(r.other_secret_key_file()),
                                                            std::nullopt)
                              .value();
             auto description = parse_json(read_file(s / "patches/launcher/update.json")).value();
             description["platforms"]["linux-x86_64"]["signature"] = base64_encode(
                 update::minisign_sign(other, read_file(s / k_launcher_package), "version:9.0.0"));
             test::write_file(s / "patches/launcher/update.json", dump_pretty(description));
         },
         "patches/launcher/update.json: linux-x86_64", "the package was signed with another key"},
        {"launcher signed for another version",
         [](const auto& s, const auto& r) {
             auto key =
                 update::parse_minisign_secret_key(read_file(r.secret_key_file()), std::nullopt)
                     .value();
             auto description =
                 parse_json(read_file(s / "patches/launcher/update-test.json")).value();
             description["platforms"]["linux-x86_64"]["signature"] = base64_encode(
                 update::minisign_sign(key, read_file(s / k_launcher_package), "version:8.0.0"));
             test::write_file(s / "patches/launcher/update-test.json", dump_pretty(description));
         },
         "patches/launcher/update-test.json: linux-x86_64",
         "the signature's trusted comment names version 8.0.0, the release is 9.0.0"},
        {"test update missing",
         [](const auto& s, const auto&) { fs::remove(s / "patches/launcher/update-test.json"); },
         "patches/launcher/update-test.json", "missing"},
    };
    ReleaseFolder release;
    const auto key = update::parse_minisign_key(read_file(release.public_key_file())).value();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir site;
        ASSERT_THAT(build_site(release, site.path(), std::string(k_base)), IsOk());
        c.change(site.path(), release);
        auto published = folder_site(site.path());
        const auto faults = check_site(*published, key);
        ASSERT_EQ(faults.size(), 1u)
            << (faults.empty() ? "" : faults[0].where + ": " + faults[0].why);
        EXPECT_EQ(faults[0].where, c.where);
        EXPECT_THAT(faults[0].why, HasSubstr(c.why));
    }
}

}  // namespace
}  // namespace morvathen::publish
