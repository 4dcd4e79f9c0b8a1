// `launcher_update` against a real HTTPS site on loopback, with releases signed by the minisign
// tool and installed into a temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/updater/archive_updater.hpp"
#include "app/updater/package_archive.hpp"
#include "app/updater/package_install.hpp"
#include "app/updater/update_attempt_file.hpp"
#include "core/basics/base64.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/minisign_signer.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

using test::HttpsSite;
using test::MinisignSigner;
using test::Route;
using test::ZipItem;

constexpr std::string_view k_stable = "/patches/launcher/update.json";
constexpr std::string_view k_test = "/patches/launcher/update-test.json";
constexpr std::string_view k_package = "/patches/launcher/morvathen-0.2.0.zip";

// Small enough that a test's body can pass it, far above the test packages.
constexpr std::uint64_t k_test_ceiling = 4 * 1024 * 1024;

MinisignSigner& signer() {
    static MinisignSigner instance;
    return instance;
}

// A signature as a release is signed: its trusted comment names the version.
std::string signed_as(std::string_view package, const std::string& version,
                      const MinisignSigner& by = signer()) {
    return by.sign(package, MinisignSigner::Form::prehashed,
                   "timestamp:1\tfile:package.zip\tversion:" + version);
}

// A file big enough to arrive in several pieces.
std::string big_file() {
    std::string bytes(400 * 1024, '\0');
    std::uint32_t state = 7;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::vector<ZipItem> release_files() {
    return {{"morvathen", "new launcher", true},
            {"share/notes.txt", "new notes", true},
            {"lib/data.bin", big_file(), false}};
}

class LauncherUpdate : public ::testing::Test {
protected:
    LauncherUpdate() : m_app(m_site.config(), {}, installed_updater()) {
        m_installed = m_temp.path() / "install";
        test::write_file(m_installed / "morvathen", "old launcher");
        fs::permissions(m_installed / "morvathen", fs::perms::owner_all);
        test::write_file(m_installed / "share/notes.txt", "old notes");
        test::write_file(m_installed / "keep.txt", "kept");
    }

    // The updater as a start of the launcher at `running_version` makes it.
    std::unique_ptr<Updater> updater_at(const std::string& running_version) {
        return make_updater({.site = m_site.config(),
                             .pubkey = signer().pubkey_base64(),
                             .running_version = running_version,
                             .work_folder = m_temp.path() / "data",
                             .install_folder = m_temp.path() / "install",
                             .program = "morvathen",
                             .package_ceiling = k_test_ceiling});
    }

    std::unique_ptr<Updater> installed_updater() {
        auto updater = updater_at("0.1.40");
        m_updater = updater.get();
        return updater;
    }

    // Publishes a release description at `endpoint` and, unless `package` is empty, the package,
    // signed as `version` unless another signature is given.
    void publish(std::string_view endpoint, const std::string& version,
                 const std::string& package = {}, std::string signature = {},
                 Route package_route = {}, std::optional<std::uint64_t> size = {}) {
        if (signature.empty() && !package.empty()) {
            signature = signed_as(package, version);
        }
        Json description{{"version", version},
                         {"notes", "what changed"},
                         {"pub_date", "2025-05-01T10:00:00Z"},
                         {"platforms",
                          {{"linux-x86_64",
                            {{"url", m_site.base() + std::string(k_package)},
                             {"signature", base64_encode(signature)}}},
                           {"windows-x86_64",
                            {{"url", "https://elsewhere.example/x.exe"}, {"signature", ""}}}}}};
        if (size) {
            description["platforms"]["linux-x86_64"]["size"] = *size;
        }
        m_site.set(std::string(endpoint), {.body = dump_compact(description)});
        if (!package.empty()) {
            package_route.content_type = "application/zip";
            package_route.body = package;
            m_site.set(std::string(k_package), package_route);
        }
    }

    Reply update(bool install) { return m_app.call("launcher_update", {{"install", install}}); }

    std::vector<Json> progress() { return m_app.events().payloads("progress"); }

    std::string log() const { return test::read_file(m_app.log_folder() / "launcher.log"); }

    void expect_untouched() {
        EXPECT_EQ(test::read_file(m_installed / "morvathen"), "old launcher");
        EXPECT_EQ(test::read_file(m_installed / "share/notes.txt"), "old notes");
        EXPECT_FALSE(fs::exists(m_installed / "lib"));
        EXPECT_FALSE(fs::exists(staging_folder(m_installed)));
        EXPECT_EQ(data_files(), std::vector<std::string>{})
            << "the downloaded package is left behind";
        EXPECT_FALSE(m_app.state().busy.load());
        EXPECT_FALSE(m_updater->restart_program());
    }

    // The data folder's files but the record of the updates.
    std::vector<std::string> data_files() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(m_temp.path() / "data", ignored)) {
            if (entry.path() != update_attempt_path(m_temp.path() / "data")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    update::UpdateAttempt attempt() const {
        return load_update_attempt(update_attempt_path(m_temp.path() / "data"));
    }

    void set_channel(const std::string& channel) {
        Prefs prefs = m_app.state().prefs();
        prefs.channel = channel;
        ASSERT_TRUE(m_app.state().save_prefs(prefs));
    }

    test::TempDir m_temp;
    HttpsSite m_site;
    Updater* m_updater = nullptr;
    test::TestApp m_app;
    fs::path m_installed;
};

TEST_F(LauncherUpdate, ChannelChoosesTheDescription) {
    struct Case {
        std::string channel;
        std::string_view endpoint;
    };
    for (const auto& c : {Case{"test", k_test}, Case{"stable", k_stable}, Case{"beta", k_stable}}) {
        SCOPED_TRACE(c.channel);
        set_channel(c.channel);
        m_site.remove(std::string(k_test));
        m_site.remove(std::string(k_stable));
        m_site.clear_requests();
        publish(c.endpoint, "0.2.0");
        EXPECT_EQ(update(false), Json("0.2.0"));
        EXPECT_EQ(m_site.requests_to(c.endpoint).size(), 1u);
        EXPECT_EQ(m_site.requests().size(), 1u);
    }
}

TEST_F(LauncherUpdate, CurrentOrOlderReleaseAnswersNull) {
    for (const std::string version : {"0.1.40", "0.1.39", "0.1", "0.1.40.0"}) {
        SCOPED_TRACE(version);
        publish(k_stable, version);
        EXPECT_EQ(update(true), Json(nullptr));
    }
    EXPECT_TRUE(m_site.requests_to(k_package).empty());
    EXPECT_EQ(log().find("launcher update"), std::string::npos);
}

TEST_F(LauncherUpdate, FailedCheckAnswersTheUpdatersMessage) {
    struct Case {
        std::string name;
        Route route;
        std::string expected_start;
    };
    const std::vector<Case> cases = {
        {"not JSON", {.body = "<html>"}, "other|"},
        {"no version", {.body = R"({"platforms": {}})"}, "other|"},
        {"no package for this system",
         {.body =
              R"({"version": "0.2.0", "platforms": {"windows-x86_64": {"url": "u", "signature": "s"}}})"},
         "other|the release 0.2.0 has no package for linux-x86_64"},
        {"version not a number",
         {.body = R"({"version": "next", "platforms": {}})"},
         "other|the release version next is not a dotted number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_site.set(std::string(k_stable), c.route);
        const auto reply = update(false);
        ASSERT_FALSE(reply);
        EXPECT_TRUE(reply.error().starts_with(c.expected_start)) << reply.error();
    }
    m_site.remove(std::string(k_stable));
    const auto missing = update(false);
    ASSERT_THAT(missing, test::HasCode("other"));
}

TEST_F(LauncherUpdate, FoundWithoutInstallDownloadsNothing) {
    publish(k_stable, "0.2.0", test::zip_bytes(release_files()));
    EXPECT_EQ(update(false), Json("0.2.0"));
    EXPECT_TRUE(m_site.requests_to(k_package).empty());
    EXPECT_TRUE(progress().empty());
    EXPECT_EQ(log().find("launcher update"), std::string::npos);
    expect_untouched();
}

TEST_F(LauncherUpdate, InstallReplacesTheFilesAndAsksForARestart) {
    struct Case {
        std::string name;
        bool chunked;
        bool sized;  // the description gives the package's size
    };
    for (const auto& c :
         {Case{"declared length", false, false}, Case{"no declared length", true, false},
          Case{"size in the description", true, true}}) {
        SCOPED_TRACE(c.name);
        test::write_file(m_installed / "morvathen", "old launcher");
        m_app.events().clear();
        const std::string package = test::zip_bytes(release_files());
        publish(k_stable, "0.2.0", package, {},
                {.chunk_delay = std::chrono::milliseconds(1), .chunked = c.chunked},
                c.sized ? std::optional<std::uint64_t>(package.size()) : std::nullopt);

        EXPECT_EQ(update(true), Json("0.2.0"));

        EXPECT_EQ(test::read_file(m_installed / "morvathen"), "new launcher");
        EXPECT_EQ(test::read_file(m_installed / "share/notes.txt"), "new notes");
        EXPECT_EQ(test::read_file(m_installed / "lib/data.bin"), big_file());
        EXPECT_EQ(test::read_file(m_installed / "keep.txt"), "kept");
        EXPECT_TRUE((fs::status(m_installed / "morvathen").permissions() & fs::perms::owner_exec) !=
                    fs::perms::none);
        EXPECT_FALSE(fs::exists(staging_folder(m_installed)));
        EXPECT_EQ(data_files(), std::vector<std::string>{});
        EXPECT_EQ(attempt().installing, "0.2.0") << "the next start judges it";
        EXPECT_FALSE(m_app.state().busy.load());
        EXPECT_EQ(m_updater->restart_program(), m_installed / "morvathen");
        EXPECT_NE(log().find(" launcher update to 0.2.0\n"), std::string::npos) << log();

        const auto events = progress();
        ASSERT_GE(events.size(), 2u) << "one event per received piece";
        std::uint64_t previous = 0;
        for (const auto& event : events) {
            EXPECT_EQ(event["step"], "launcher");
            EXPECT_EQ(event["name"], "0.2.0");
            EXPECT_EQ(event["total"], c.chunked ? 0u : package.size());
            EXPECT_EQ(event["speed"], 0);
            EXPECT_EQ(event["index"], 0);
            EXPECT_EQ(event["count"], 1);
            EXPECT_GT(event["done"].get<std::uint64_t>(), previous);
            previous = event["done"].get<std::uint64_t>();
        }
        EXPECT_EQ(previous, package.size());
    }
}

TEST_F(LauncherUpdate, RefusedPackageLeavesTheInstalledFilesAlone) {
    MinisignSigner other;
    const std::string package = test::zip_bytes(release_files());
    struct Case {
        std::string name;
        std::string version;
        std::string package;
        std::string signature;  // empty: a good one
        Route route;
        std::string expected;
    };
    // A version each: a package refused for what it holds is not offered again.
    const std::vector<Case> cases = {
        {"signature of other bytes",
         "0.2.1",
         package,
         signed_as(package + "x", "0.2.1"),
         {},
         "other|the package's signature does not verify"},
        {"signed with another key",
         "0.2.2",
         package,
         signed_as(package, "0.2.2", other),
         {},
         "other|the package was signed with another key"},
        {"legacy form, which only a whole file in memory could check",
         "0.2.3",
         package,
         signer().sign(package, MinisignSigner::Form::legacy, "version:0.2.3"),
         {},
         "other|the package's signature is of minisign's legacy form, which signs the whole file "
         "at once: sign it prehashed"},
        {"package missing",
         "0.2.4",
         package,
         {},
         {.status = 404},
         "other|Download request failed with status: 404"},
        {"entry leaving the folder",
         "0.2.5",
         test::zip_bytes({{"morvathen", "new launcher"}, {"../escaped", "x"}}),
         {},
         {},
         "other|the update package has an unsafe entry: ../escaped"},
        {"absolute entry",
         "0.2.6",
         test::zip_bytes({{"morvathen", "new launcher"}, {"/tmp/abs", "x"}}),
         {},
         {},
         "other|the update package has an unsafe entry: /tmp/abs"},
        {"not an archive",
         "0.2.7",
         "just bytes",
         {},
         {},
         "other|the update package is not a ZIP archive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publish(k_stable, c.version, c.package, c.signature, c.route);
        EXPECT_EQ(update(true), Reply(std::unexpected(c.expected)));
        expect_untouched();
        EXPECT_FALSE(fs::exists(m_temp.path() / "escaped"));
    }
}

TEST_F(LauncherUpdate, SignatureMustVouchForTheOfferedNewerVersion) {
    const std::string package = test::zip_bytes(release_files());
    struct Case {
        std::string name;
        std::string offered;
        std::string comment;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"trusted comment without a version", "0.2.0", "timestamp:1 file:package.zip",
         "the package's signature names no version"},
        {"an older release offered as a newer one", "0.2.0", "timestamp:1 version:0.1.30",
         "the package is signed as version 0.1.30, not the offered 0.2.0"},
        {"a newer version than offered", "0.2.0", "version:0.3.0",
         "the package is signed as version 0.3.0, not the offered 0.2.0"},
        {"the same version written otherwise", "0.2.0", "version:0.2",
         "the package is signed as version 0.2, not the offered 0.2.0"},
        {"an older version", "0.1.30", "version:0.1.30",
         "the package's version 0.1.30 is not newer than this launcher's 0.1.40"},
        {"the version not raised", "0.1.40", "timestamp:1\tversion:0.1.40",
         "the package's version 0.1.40 is not newer than this launcher's 0.1.40"},
    };
    publish(k_stable, "0.2.0", package);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const update::LauncherUpdate offer{
            .version = c.offered,
            .notes = {},
            .pub_date = {},
            .url = m_site.base() + std::string(k_package),
            .signature =
                base64_encode(signer().sign(package, MinisignSigner::Form::prehashed, c.comment)),
            .size = std::nullopt};
        const auto installed = m_updater->download_and_install(offer, [](auto, auto) {});
        ASSERT_FALSE(installed);
        EXPECT_EQ(installed.error().short_text(), "other|" + c.expected);
        expect_untouched();
    }
    EXPECT_TRUE(m_site.requests_to(k_package).empty()) << "refused before the download";

    // Through the command too: the site offers a newer version with an older signed package.
    publish(k_stable, "0.2.0", package, signed_as(package, "0.1.30"));
    EXPECT_EQ(
        update(true),
        Reply(std::unexpected(std::string("other|the package is signed as version 0.1.30, not the "
                                          "offered 0.2.0"))));
    expect_untouched();
    EXPECT_TRUE(m_site.requests_to(k_package).empty());
}

TEST_F(LauncherUpdate, PackageWithoutItsProgramIsRefusedAndNotOfferedAgain) {
    struct Case {
        std::string name;
        std::string version;
        std::vector<ZipItem> files;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"program missing",
         "0.2.0",
         {{"share/notes.txt", "new notes"}, {"lib/data.bin", "data"}},
         "other|the update package has no morvathen at its top"},
        {"files one folder too deep",
         "0.3.0",
         {{"morvathen-0.3.0/morvathen", "new launcher"},
          {"morvathen-0.3.0/share/notes.txt", "new notes"}},
         "other|the update package has no morvathen at its top (it holds "
         "morvathen-0.3.0/morvathen, inside a folder)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publish(k_stable, c.version, test::zip_bytes(c.files));
        EXPECT_EQ(update(true), Reply(std::unexpected(c.expected)));
        expect_untouched();
        EXPECT_FALSE(fs::exists(m_installed / ("morvathen-" + c.version)));

        m_site.clear_requests();
        EXPECT_EQ(update(true), Json(nullptr)) << "not offered again";
        const auto next_start = updater_at("0.1.40")->check(m_site.base() + std::string(k_stable));
        ASSERT_THAT(next_start, test::IsOk());
        EXPECT_FALSE(*next_start) << "nor at the next start";
        EXPECT_TRUE(m_site.requests_to(k_package).empty());
    }

    publish(k_stable, "0.4.0", test::zip_bytes(release_files()));
    EXPECT_EQ(update(true), Json("0.4.0")) << "a later version is offered again";
    EXPECT_EQ(test::read_file(m_installed / "morvathen"), "new launcher");
}

TEST_F(LauncherUpdate, InstallThatDidNotTakeIsNotOfferedAgain) {
    // The package's program still says 0.1.40: after the restart the same launcher runs.
    publish(k_stable, "0.2.0", test::zip_bytes(release_files()));
    ASSERT_EQ(update(true), Json("0.2.0"));
    const std::string endpoint = m_site.base() + std::string(k_stable);

    const auto next_start = updater_at("0.1.40");
    const auto found = next_start->check(endpoint);
    ASSERT_THAT(found, test::IsOk());
    EXPECT_FALSE(*found) << "offered again: the launcher would install and restart for ever";
    EXPECT_EQ(attempt().failed, "0.2.0");
    EXPECT_FALSE(attempt().installing);
    EXPECT_FALSE(*updater_at("0.1.40")->check(endpoint)) << "nor at any later start";

    publish(k_stable, "0.2.1", test::zip_bytes(release_files()));
    const auto later = updater_at("0.1.40")->check(endpoint);
    ASSERT_TRUE(later && *later);
    EXPECT_EQ((*later)->version, "0.2.1");
}

TEST_F(LauncherUpdate, InstallThatTookLeavesNoFailure) {
    publish(k_stable, "0.2.0", test::zip_bytes(release_files()));
    ASSERT_EQ(update(true), Json("0.2.0"));
    const std::string endpoint = m_site.base() + std::string(k_stable);

    // The restarted launcher is 0.2.0.
    EXPECT_FALSE(*updater_at("0.2.0")->check(endpoint));
    EXPECT_FALSE(attempt().installing);
    EXPECT_FALSE(attempt().failed);
    publish(k_stable, "0.2.1", test::zip_bytes(release_files()));
    EXPECT_TRUE(*updater_at("0.2.0")->check(endpoint));
}

TEST_F(LauncherUpdate, DamagedRecordHoldsNothingBack) {
    test::write_file(update_attempt_path(m_temp.path() / "data"), "{\"failed\": \"0.2");
    publish(k_stable, "0.2.0", test::zip_bytes(release_files()));
    EXPECT_EQ(update(true), Json("0.2.0"));
    EXPECT_EQ(test::read_file(m_installed / "morvathen"), "new launcher");
    EXPECT_EQ(attempt().installing, "0.2.0");
}

TEST_F(LauncherUpdate, PackageIsBoundedWhileItDownloads) {
    const std::string package = test::zip_bytes(release_files());
    const std::uint64_t length = package.size();
    struct Case {
        std::string name;
        std::optional<std::uint64_t> size;  // in the description
        bool chunked;
        std::string expected;
        bool requested;  // the package was asked for
    };
    const std::vector<Case> cases = {
        {"size over the ceiling", k_test_ceiling + 1, false,
         "the update package's size of " + std::to_string(k_test_ceiling + 1) +
             " bytes is over the launcher's limit of " + std::to_string(k_test_ceiling) + " bytes",
         false},
        {"announced longer than its size", length - 1, false,
         "the update package is announced at " + std::to_string(length) + " bytes, more than the " +
             std::to_string(length - 1) + " bytes it may have",
         true},
        {"body longer than its size", length - 1, true,
         "the update package is longer than the " + std::to_string(length - 1) +
             " bytes it may have",
         true},
        {"body shorter than its size", length + 1, true,
         "the update package ended before its announced length", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_site.clear_requests();
        publish(k_stable, "0.2.0", package, {}, {.chunked = c.chunked}, c.size);
        EXPECT_EQ(update(true), Reply(std::unexpected("other|" + c.expected)));
        expect_untouched();
        EXPECT_EQ(m_site.requests_to(k_package).size(), c.requested ? 1u : 0u);
    }
}

TEST_F(LauncherUpdate, EndlessBodyStopsAtTheCeiling) {
    // Far more than the ceiling and no size anywhere: only the ceiling ends it.
    constexpr std::uint64_t k_endless = 64 * 1024 * 1024;
    struct Case {
        std::string name;
        bool chunked;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"announced", false,
         "the update package is announced at " + std::to_string(k_endless) +
             " bytes, more than the " + std::to_string(k_test_ceiling) + " bytes it may have"},
        {"not announced", true,
         "the update package is longer than the " + std::to_string(k_test_ceiling) +
             " bytes it may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publish(k_stable, "0.2.0", "unused", signed_as("x", "0.2.0"),
                {.pattern_size = k_endless, .chunked = c.chunked});
        EXPECT_EQ(update(true), Reply(std::unexpected("other|" + c.expected)));
        expect_untouched();
        EXPECT_LT(m_site.bytes_sent(std::string(k_package)), k_endless / 2)
            << "the download went on past the ceiling";
    }
}

TEST_F(LauncherUpdate, FailureHalfwayPutsTheReplacedFilesBack) {
    // A folder full of files where the release has a file: its rename cannot succeed.
    test::write_file(m_installed / "lib/data.bin/inside", "in the way");
    publish(k_stable, "0.2.0", test::zip_bytes(release_files()));

    const auto answer = update(true);
    ASSERT_THAT(answer, test::HasCode("other"));
    EXPECT_EQ(test::read_file(m_installed / "morvathen"), "old launcher");
    EXPECT_EQ(test::read_file(m_installed / "share/notes.txt"), "old notes");
    EXPECT_EQ(test::read_file(m_installed / "lib/data.bin/inside"), "in the way");
    EXPECT_EQ(test::read_file(m_installed / "keep.txt"), "kept");
    EXPECT_FALSE(fs::exists(staging_folder(m_installed)));
    EXPECT_FALSE(fs::exists(previous_files_folder(m_installed)));
    EXPECT_FALSE(m_updater->restart_program());
    EXPECT_FALSE(m_app.state().busy.load());
}

TEST(ReleaseInstall, FilesTheReleaseAddedGoAgainOnAFailure) {
    test::TempDir temp;
    const auto installed = temp / "install";
    test::write_file(installed / "morvathen", "old launcher");
    test::write_file(installed / "zz/in-the-way/x", "blocks the last file");
    const auto package = test::zip_bytes({{"morvathen", "new launcher", true},
                                          {"added/deep/new.txt", "new"},
                                          {"zz/in-the-way", "x"}});

    EXPECT_FALSE(install_release(read_release_archive(package).value(), installed));
    EXPECT_EQ(test::read_file(installed / "morvathen"), "old launcher");
    EXPECT_FALSE(fs::exists(installed / "added")) << "its folders go with it";
    EXPECT_FALSE(fs::exists(previous_files_folder(installed)));
}

TEST_F(LauncherUpdate, InstallWhileAJobRunsIsBusy) {
    publish(k_stable, "0.2.0", test::zip_bytes(release_files()));
    m_app.state().busy.store(true);
    EXPECT_EQ(update(true), Reply(std::unexpected(std::string("busy|"))));
    EXPECT_TRUE(m_app.state().busy.load()) << "the running job keeps its flag";
    EXPECT_TRUE(m_site.requests_to(k_package).empty());
    EXPECT_EQ(log().find("launcher update"), std::string::npos);
    EXPECT_EQ(update(false), Json("0.2.0")) << "a check needs no flag";
    m_app.state().busy.store(false);
    EXPECT_EQ(test::read_file(m_installed / "morvathen"), "old launcher");
}

TEST_F(LauncherUpdate, BuildWithoutKeyInstallsNothing) {
    auto keyless = make_updater({.site = m_site.config(),
                                 .pubkey = "",
                                 .running_version = "0.1.40",
                                 .work_folder = m_temp.path() / "data",
                                 .install_folder = m_installed,
                                 .program = "morvathen"});
    publish(k_stable, "0.2.0", test::zip_bytes(release_files()));
    const auto found = keyless->check(m_site.base() + std::string(k_stable));
    ASSERT_TRUE(found && *found);
    const auto installed = keyless->download_and_install(**found, [](auto, auto) {});
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().short_text(),
              "other|this launcher has no key to verify updates with");
    EXPECT_TRUE(m_site.requests_to(k_package).empty());
    expect_untouched();
}

}  // namespace
}  // namespace morvathen
