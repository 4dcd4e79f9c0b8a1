// A built site served over HTTPS: the launcher's own readers and downloads take it, the check
// reads it the same way, and the program's two commands answer with their exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/downloads/download.hpp"
#include "app/duskglass/package_reader.hpp"
#include "app/publish/published_site.hpp"
#include "app/publish/site_check.hpp"
#include "app/site/document_fetch.hpp"
#include "app/updater/release_check.hpp"
#include "core/plan/managed_files.hpp"
#include "core/update/minisign.hpp"
#include "tests/app/publish/publish_fixture.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/spawned_process.hpp"

namespace morvathen::publish {
namespace {

namespace fs = std::filesystem;
using test::build_site;
using test::IsOk;
using test::read_file;
using test::ReleaseFolder;
using test::TempDir;
using ::testing::HasSubstr;

// Answers every file of the site folder at its path.
void serve(test::HttpsSite& site, const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            const auto path = entry.path().lexically_relative(folder).generic_string();
            site.set("/" + path,
                     {.content_type =
                          path.ends_with(".json") ? "application/json" : "application/octet-stream",
                      .body = read_file(entry.path())});
        }
    }
}

Result<> download_to(const SiteConfig& config, const std::string& url, std::uint64_t size,
                     const std::string& sha256, const fs::path& destination) {
    return download(config,
                    {.url = url,
                     .destination = destination,
                     .size = size,
                     .sha256 = sha256,
                     .step = "patch",
                     .name = destination.filename().string()},
                    {});
}

TEST(PublishSite, TheLauncherReadsWhatTheBuildWroteOverHttps) {
    ReleaseFolder release;
    TempDir folder;
    TempDir game;
    test::HttpsSite site;
    ASSERT_THAT(build_site(release, folder.path(), site.base()), IsOk());
    serve(site, folder.path());
    const SiteConfig config = site.config();

    const auto feed =
        site::fetch_record<LauncherFeed>(config, config.base + "/patches/launcher/launcher.json");
    ASSERT_THAT(feed, IsOk());
    const auto manifest =
        site::fetch_record<PatchManifest>(config, feed->patches_url + "manifest.json");
    ASSERT_THAT(manifest, IsOk());
    for (const auto& [name, patch] : *manifest) {
        SCOPED_TRACE(name);
        EXPECT_THAT(
            download_to(config, feed->patches_url + name, patch.size, patch.sha256, game / name),
            IsOk());
        EXPECT_EQ(read_file(game / name), read_file(release / ("patches/" + name)));
    }
    ASSERT_EQ(feed->files.size(), 1u);
    const ManagedFile& file = feed->files.front();
    EXPECT_TRUE(is_allowed(file, config.base));
    EXPECT_THAT(download_to(config, file.url, file.size, file.sha256, game / "welcome.txt"),
                IsOk());

    for (const std::string channel : {"stable", "test"}) {
        SCOPED_TRACE(channel);
        const auto address = duskglass_address(*feed, channel);
        ASSERT_TRUE(address);
        const auto mod = site::fetch_record<DuskglassFeed>(config, *address);
        ASSERT_THAT(mod, IsOk());
        const fs::path package = game / ("Duskglass-" + mod->version + ".zip");
        ASSERT_THAT(download_to(config, mod->url, mod->size, mod->sha256, package), IsOk());
        EXPECT_THAT(duskglass::read_package_file(package), IsOk());
    }

    const auto update = check_release(config, config.base + "/patches/launcher/update-test.json",
                                      "0.1.0", "linux-x86_64");
    ASSERT_THAT(update, IsOk());
    ASSERT_TRUE(update->has_value());
    EXPECT_EQ((*update)->version, "9.0.0");
    const auto key = update::parse_minisign_key(read_file(release.public_key_file()));
    ASSERT_THAT(key, IsOk());
    const auto signature =
        update::parse_minisign_signature(update::decode_base64((*update)->signature).value());
    ASSERT_THAT(signature, IsOk());
    EXPECT_THAT(update::verify_minisign(*key, *signature,
                                        read_file(release / "launcher/stable/linux-x86_64/"
                                                            "morvathen-9.0.0.zip")),
                IsOk());

    // The check reads it the same way, and finds an archive that the site serves damaged.
    EXPECT_THAT(check_site(*web_site(config), *key), ::testing::IsEmpty());
    std::string archive = read_file(release / "patches/patch-Z.MPQ");
    archive.back() ^= 1;
    site.set("/patches/patch-Z.MPQ", {.content_type = "application/octet-stream", .body = archive});
    site.remove("/patches/launcher/update-test.json");
    const auto faults = check_site(*web_site(config), *key);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].where, config.base + "/patches/patch-Z.MPQ");
    EXPECT_THAT(faults[0].why, HasSubstr("damaged"));
    EXPECT_EQ(faults[1].where, "patches/launcher/update-test.json");
    EXPECT_THAT(faults[1].why, HasSubstr("404"));
}

struct Run {
    int status = -1;
    std::string output;
    std::string errors;
};

Run run_publish(const std::vector<std::string>& arguments, const TempDir& scratch) {
    std::vector<std::string> command = {MORVATHEN_PUBLISH_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const fs::path errors = scratch / "stderr.txt";
    test::SpawnedProcess process(
        {.arguments = command, .environment = test::base_environment(), .stderr_file = errors});
    Run run;
    while (const auto line = process.read_line(std::chrono::seconds(120))) {
        run.output += *line + "\n";
    }
    run.status = process.wait(std::chrono::seconds(120)).value_or(-1);
    run.errors = read_file(errors);
    return run;
}

TEST(PublishProgram, BuildsChecksAndSaysWhatIsWrong) {
    ReleaseFolder release;
    TempDir site;
    TempDir scratch;
    const std::string source = release.path().string();
    const std::string folder = site.path().string();

    const auto built = run_publish({"build", source, folder, "--base", "https://site.example",
                                    "--secret-key", release.secret_key_file().string()},
                                   scratch);
    EXPECT_EQ(built.status, 0) << built.errors;
    EXPECT_THAT(built.output, HasSubstr("files written, 0 unchanged"));
    EXPECT_THAT(built.errors, ::testing::Not(HasSubstr("untrusted comment")));

    const auto checked =
        run_publish({"check", folder, "--pubkey", release.public_key_file().string()}, scratch);
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_EQ(checked.output, "the launcher reads the whole site\n");

    fs::remove(site / "patches/patch-W.MPQ");
    const auto damaged = run_publish({"check", folder}, scratch);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.output, "https://site.example/patches/patch-W.MPQ: missing\n1 fault\n");

    fs::remove(release / "patches/patch-Z.MPQ");
    const auto refused = run_publish({"build", source, folder, "--base", "https://site.example",
                                      "--secret-key", release.secret_key_file().string()},
                                     scratch);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors,
              "morvathen-publish: nothing written: patches/patch-Z.MPQ: missing, but realm "
              "morvathen needs it\n");
    EXPECT_FALSE(fs::exists(site / "patches/patch-W.MPQ"));

    EXPECT_EQ(run_publish({"build", source}, scratch).status, 2);
    EXPECT_EQ(run_publish({"sign"}, scratch).status, 2);
}

}  // namespace
}  // namespace morvathen::publish
