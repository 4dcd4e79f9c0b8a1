#include "core/publish/site_plan.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "core/basics/base64.hpp"
#include "core/basics/blocked_type.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/file_name.hpp"
#include "core/basics/sha256.hpp"
#include "core/basics/text.hpp"
#include "core/duskglass/mod_version.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/plan/managed_files.hpp"
#include "core/publish/release_source.hpp"
#include "core/publish/site_paths.hpp"
#include "core/site/document_limit.hpp"
#include "core/update/release_description.hpp"
#include "core/update/release_version.hpp"
#include "core/update/signed_version.hpp"

namespace morvathen::publish {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t k_hash_block = std::size_t{1} << 20;
constexpr std::string_view k_release_notes = "release.json";

// A refusal: the file of the release folder, and why.
std::unexpected<Error> refuse(std::string_view where, std::string_view why) {
    return fail_message(std::string(where) + ": " + std::string(why));
}

// An entry of a folder of the release folder.
struct Entry {
    std::string name;
    fs::path path;
    bool folder = false;
};

// The entries of a folder by name; none when it does not exist.
Result<std::vector<Entry>> entries_of(const fs::path& folder, std::string_view where) {
    std::vector<Entry> entries;
    std::error_code error;
    if (!fs::exists(folder, error)) {
        return entries;
    }
    fs::directory_iterator it(folder, error);
    if (error) {
        return refuse(where, "cannot be read: " + error.message());
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            return refuse(where, "cannot be read: " + error.message());
        }
        std::error_code kind_error;
        const bool folder_entry = it->is_directory(kind_error);
        entries.push_back({it->path().filename().string(), it->path(), folder_entry});
    }
    if (error) {
        return refuse(where, "cannot be read: " + error.message());
    }
    std::ranges::sort(entries, {}, &Entry::name);
    return entries;
}

// The modification time of a file as "YYYY-MM-DD HH:MM" in UTC: the version an archive shows
// when the operator names none, and the date of a release that gives none.
std::string modified_text(const fs::path& path) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error) {
        return {};
    }
    const auto when =
        std::chrono::floor<std::chrono::minutes>(std::chrono::file_clock::to_sys(written));
    const auto day = std::chrono::floor<std::chrono::days>(when);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{when - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()));
    return text;
}

template <typename T>
Result<std::optional<T>> read_optional_record(const fs::path& path, std::string_view where) {
    auto bytes = read_file_bytes(path);
    if (!bytes) {
        return refuse(where, "cannot be read: " + bytes.error().chain_text());
    }
    if (!*bytes) {
        return std::optional<T>();
    }
    auto record = read_record_text<T>(**bytes);
    if (!record) {
        return refuse(where, record.error().chain_text());
    }
    return std::optional<T>(std::move(*record));
}

// Names that the site's own folders and documents take beside the archives in patches/.
bool is_reserved_archive_name(std::string_view name) {
    for (const std::string_view taken : {"manifest.json", "files", "duskglass", "launcher"}) {
        if (equals_ignoring_ascii_case(name, taken)) {
            return true;
        }
    }
    return false;
}

class Planner {
public:
    Planner(const fs::path& source, const fs::path& site, const BuildOptions& options)
        : m_source(source), m_site(site), m_options(options) {}

    Result<std::vector<SiteOutput>> run() {
        const auto origin = origin_of(m_options.base);
        if (!origin || *origin != m_options.base) {
            return fail_message("the site's address " + m_options.base +
                                " is not of the form https://host[:port]");
        }
        TRY(auto feed_text, read_file_bytes(m_source / "feed.json"), "feed.json");
        if (!feed_text) {
            return refuse("feed.json", "missing: it gives the realms and the logon server");
        }
        auto feed = read_record_text<SourceFeed>(*feed_text);
        if (!feed) {
            return refuse("feed.json", feed.error().chain_text());
        }
        if (feed->realms.empty()) {
            return refuse("feed.json", "no realm: the launcher needs at least one");
        }
        m_feed = std::move(*feed);

        TRY_VOID(plan_archives());
        TRY_VOID(plan_files());
        TRY_VOID(plan_mod());
        TRY_VOID(plan_launcher());
        TRY_VOID(plan_feed());
        for (const auto& output : m_outputs) {
            if (output.document && output.document->size() > k_document_max_bytes) {
                return refuse(output.path, std::to_string(output.document->size()) +
                                               " bytes, above the launcher's limit of " +
                                               std::to_string(k_document_max_bytes) +
                                               " bytes for a document");
            }
        }
        return std::move(m_outputs);
    }

private:
    std::string address(std::string_view site_path) const {
        return site_address(m_options.base, site_path);
    }

    void add_document(std::string path, const Json& document) {
        m_outputs.push_back({.path = std::move(path), .document = dump_pretty(document) + "\n"});
    }

    Result<FileFacts> add_copy(std::string path, const fs::path& from, std::string_view where) {
        TRY(auto facts, hash_file(from, where, m_options.hashing), std::string(where));
        m_outputs.push_back(
            {.path = std::move(path), .source = from, .sha256 = facts.sha256, .size = facts.size});
        return facts;
    }

    // The manifest as the site holds it now, to keep the versions of unchanged archives.
    PatchManifest published_manifest() const {
        const auto path = m_site / (std::string(k_patches_folder) + std::string(k_manifest_name));
        const auto bytes = read_file_bytes(path);
        if (!bytes || !*bytes) {
            return {};
        }
        auto manifest = read_record_text<PatchManifest>(**bytes);
        return manifest ? std::move(*manifest) : PatchManifest{};
    }

    Result<> plan_archives() {
        for (const auto& realm : m_feed.realms) {
            for (const auto& name : realm.patches) {
                if (!is_plain_file_name(name)) {
                    return refuse("feed.json", "realm " + realm.id + ": \"" + name +
                                                   "\" is not a file name the launcher accepts");
                }
            }
        }
        TRY(auto entries, entries_of(m_source / "patches", "patches"));
        std::set<std::string> present;
        for (const auto& entry : entries) {
            const std::string where = "patches/" + entry.name;
            if (entry.folder) {
                return refuse(where, "a folder: archives lie directly in patches/");
            }
            if (!is_plain_file_name(entry.name)) {
                return refuse(where, "not a file name the launcher accepts");
            }
            if (is_reserved_archive_name(entry.name)) {
                return refuse(where, "the name of one of the site's own documents or folders");
            }
            present.insert(entry.name);
        }
        for (const auto& realm : m_feed.realms) {
            for (const auto& name : realm.patches) {
                if (!present.contains(name)) {
                    return refuse("patches/" + name,
                                  "missing, but realm " + realm.id + " needs it");
                }
            }
        }
        for (const auto& [name, version] : m_feed.versions) {
            if (!present.contains(name)) {
                return refuse("feed.json", "versions names " + name + ", which patches/ lacks");
            }
        }

        const PatchManifest published = published_manifest();
        Json manifest = Json::object();
        for (const auto& entry : entries) {
            const std::string where = "patches/" + entry.name;
            TRY(const auto facts,
                add_copy(std::string(k_patches_folder) + entry.name, entry.path, where));
            PatchFeed patch{.version = {}, .sha256 = facts.sha256, .size = facts.size};
            if (const auto given = m_feed.versions.find(entry.name);
                given != m_feed.versions.end()) {
                patch.version = given->second;
            } else if (const auto before = published.find(entry.name);
                       before != published.end() &&
                       same_digest(before->second.sha256, facts.sha256)) {
                patch.version = before->second.version;
            } else {
                patch.version = modified_text(entry.path);
            }
            manifest[entry.name] = write_record(patch);
        }
        add_document(std::string(k_patches_folder) + std::string(k_manifest_name), manifest);
        return {};
    }

    Result<> plan_files() {
        std::set<std::string> realm_ids;
        for (const auto& realm : m_feed.realms) {
            realm_ids.insert(realm.id);
        }
        std::vector<std::string> found;
        const fs::path root = m_source / "files";
        std::error_code error;
        if (fs::exists(root, error)) {
            fs::recursive_directory_iterator it(root, error);
            for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
                std::error_code kind_error;
                if (!it->is_directory(kind_error)) {
                    found.push_back(it->path().lexically_relative(root).generic_string());
                }
            }
            if (error) {
                return refuse("files", "cannot be read: " + error.message());
            }
        }
        std::ranges::sort(found);
        for (const auto& [path, settings] : m_feed.files) {
            if (std::ranges::find(found, path) == found.end()) {
                return refuse("files/" + path, "missing, but feed.json lists it");
            }
            for (const auto& realm : settings.realms) {
                if (!realm_ids.contains(realm)) {
                    return refuse("feed.json", "files: " + path + " names realm " + realm +
                                                   ", which feed.json does not define");
                }
            }
        }
        for (const auto& path : found) {
            const std::string where = "files/" + path;
            const auto normal = normal_relative_path(path);
            if (!normal || *normal != path) {
                return refuse(where, "not a path the launcher accepts in the game folder");
            }
            if (has_blocked_type(path)) {
                return refuse(where, "a program or script type, which the launcher never keeps");
            }
            const std::string site_path = std::string(k_files_folder) + path;
            ManagedFile file{.path = path, .url = address(site_path)};
            if (!is_allowed(file, m_options.base)) {
                return refuse(where, "inside the launcher's work folder " +
                                         std::string(k_work_folder_name) +
                                         ", which takes no file from the site");
            }
            TRY(const auto facts, add_copy(site_path, root / path, where));
            file.sha256 = facts.sha256;
            file.size = facts.size;
            if (const auto settings = m_feed.files.find(path); settings != m_feed.files.end()) {
                file.version = settings->second.version;
                file.realms = settings->second.realms;
                file.requires_duskglass = settings->second.requires_duskglass;
            }
            m_files.push_back(std::move(file));
        }
        return {};
    }

    Result<> plan_mod() {
        TRY(auto channels, entries_of(m_source / "duskglass", "duskglass"));
        for (const auto& channel : channels) {
            const std::string where = "duskglass/" + channel.name;
            if (!channel.folder) {
                return refuse(where, "not a folder: each channel is a folder of its packages");
            }
            if (!is_plain_file_name(channel.name) || channel.name == "latest") {
                return refuse(where, channel.name == "latest"
                                         ? "the stable channel's record takes the name latest"
                                         : "not a channel name the launcher accepts");
            }
            TRY(auto entries, entries_of(channel.path, where));
            std::optional<std::pair<duskglass::ModVersion, Entry>> newest;
            for (const auto& entry : entries) {
                const std::string entry_where = where + "/" + entry.name;
                if (entry.name == k_release_notes && !entry.folder) {
                    continue;
                }
                constexpr std::string_view prefix = "Duskglass-";
                constexpr std::string_view suffix = ".zip";
                const std::string_view name = entry.name;
                std::optional<duskglass::ModVersion> version;
                if (!entry.folder && name.starts_with(prefix) && name.ends_with(suffix) &&
                    name.size() > prefix.size() + suffix.size()) {
                    version = duskglass::parse_mod_version(
                        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
                }
                if (!version || !is_plain_file_name(name)) {
                    return refuse(entry_where,
                                  "neither a package (Duskglass-<version>.zip) nor release.json");
                }
                if (newest && newest->first == *version) {
                    return refuse(entry_where, "a second package of version " +
                                                   duskglass::mod_version_text(*version));
                }
                if (!newest || newest->first < *version) {
                    newest = std::pair{*version, entry};
                }
            }
            if (!newest) {
                return refuse(where, "no package (Duskglass-<version>.zip)");
            }
            const Entry& package = newest->second;
            const std::string package_where = where + "/" + package.name;
            if (m_options.check_mod_package) {
                TRY_VOID(m_options.check_mod_package(package.path), package_where);
            }
            TRY(const auto notes_record,
                read_optional_record<ModReleaseNotes>(channel.path / k_release_notes,
                                                      where + "/release.json"));
            const ModReleaseNotes notes = notes_record.value_or(ModReleaseNotes{});
            const std::string site_path =
                std::string(k_mod_folder) + channel.name + "/" + package.name;
            TRY(const auto facts, add_copy(site_path, package.path, package_where));
            const std::string_view name = package.name;
            const DuskglassFeed release{
                .version = std::string(name.substr(10, name.size() - 14)),
                .date = notes.date.empty() ? modified_text(package.path) : notes.date,
                .url = address(site_path),
                .size = facts.size,
                .sha256 = facts.sha256,
                .notes = notes.notes,
                .source = notes.source,
                .credits = notes.credits,
            };
            add_document(mod_record_path(channel.name), write_record(release));
            m_mod_records[channel.name] = address(mod_record_path(channel.name));
        }
        return {};
    }

    Result<update::ReleaseDescription> plan_launcher_channel(const Entry& channel) {
        const std::string where = "launcher/" + channel.name;
        TRY(const auto notes_record, read_optional_record<LauncherReleaseNotes>(
                                         channel.path / k_release_notes, where + "/release.json"));
        if (!notes_record) {
            return refuse(where + "/release.json", "missing: it names the version");
        }
        const LauncherReleaseNotes& notes = *notes_record;
        if (!update::parse_release_version(notes.version)) {
            return refuse(where + "/release.json",
                          "version \"" + notes.version + "\" is not a dotted number");
        }
        update::ReleaseDescription description{
            .version = notes.version, .notes = notes.notes, .pub_date = notes.pub_date};
        const std::string trusted_comment = "version:" + notes.version;
        if (update::signed_version(trusted_comment) != notes.version) {
            return refuse(where + "/release.json", "version \"" + notes.version +
                                                       "\" cannot stand in a signature's comment");
        }
        TRY(auto platforms, entries_of(channel.path, where));
        for (const auto& platform : platforms) {
            const std::string platform_where = where + "/" + platform.name;
            if (platform.name == k_release_notes && !platform.folder) {
                continue;
            }
            if (!platform.folder || !is_plain_file_name(platform.name)) {
                return refuse(platform_where,
                              "neither release.json nor a folder named for a system "
                              "(linux-x86_64, ...)");
            }
            TRY(auto files, entries_of(platform.path, platform_where));
            if (files.size() != 1 || files.front().folder ||
                !is_plain_file_name(files.front().name)) {
                return refuse(platform_where, "must hold exactly one file: the system's package");
            }
            const Entry& package = files.front();
            const std::string package_where = platform_where + "/" + package.name;
            if (!m_options.key) {
                return refuse(package_where, "signing it needs the secret key (--secret-key)");
            }
            if (m_options.check_launcher_package) {
                TRY_VOID(m_options.check_launcher_package(platform.name, package.path),
                         package_where);
            }
            const std::string site_path = std::string(k_launcher_packages_folder) + channel.name +
                                          "/" + platform.name + "/" + package.name;
            TRY(const auto facts, add_copy(site_path, package.path, package_where));
            TRY(const auto bytes, read_whole_file(package.path), package_where);
            const std::string signature =
                update::minisign_sign(*m_options.key, bytes, trusted_comment);
            description.platforms[platform.name] = {.url = address(site_path),
                                                    .signature = base64_encode(signature),
                                                    .size = facts.size};
        }
        return description;
    }

    Result<> plan_launcher() {
        TRY(auto channels, entries_of(m_source / "launcher", "launcher"));
        std::optional<update::ReleaseDescription> stable;
        std::optional<update::ReleaseDescription> test;
        for (const auto& channel : channels) {
            const std::string where = "launcher/" + channel.name;
            if (!channel.folder ||
                (channel.name != k_stable_channel && channel.name != k_test_channel)) {
                return refuse(where, "the launcher asks for the channels stable and test alone");
            }
            TRY(auto description, plan_launcher_channel(channel));
            (channel.name == k_stable_channel ? stable : test) = std::move(description);
        }
        if (!stable) {
            return refuse("launcher/stable/release.json",
                          "missing: the launcher asks for its update description at every start");
        }
        add_document(std::string(k_update_path), write_record(*stable));
        // Players of the test channel get the stable release while the test channel has none.
        add_document(std::string(k_test_update_path), write_record(test ? *test : *stable));
        return {};
    }

    Result<> plan_feed() {
        LauncherFeed feed{
            .realmlist = m_feed.realmlist,
            .realms = m_feed.realms,
            .patches_url = address(k_patches_folder),
            .duskglass = m_mod_records,
            .news = m_feed.news,
            .files = m_files,
            .notice = m_feed.notice,
        };
        const Json document = write_record(feed);
        // The launcher's own reader has the last word on what was made.
        LauncherFeed read_back;
        if (auto read = read_record(document, read_back); !read) {
            return refuse("feed.json", read.error().chain_text());
        }
        add_document(std::string(k_feed_path), document);
        return {};
    }

    const fs::path& m_source;
    const fs::path& m_site;
    const BuildOptions& m_options;
    SourceFeed m_feed;
    std::vector<ManagedFile> m_files;
    Texts m_mod_records;
    std::vector<SiteOutput> m_outputs;
};

}  // namespace

Result<FileFacts> hash_file(const fs::path& path, std::string_view name,
                            const HashingReport& report) {
    std::error_code error;
    const auto total = fs::file_size(path, error);
    if (error) {
        return fail_system(error, "cannot read " + path.string());
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail_message("cannot open " + path.string());
    }
    Sha256 digest;
    std::string block(k_hash_block, '\0');
    std::uint64_t done = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) {
            break;
        }
        digest.update(std::string_view(block.data(), got));
        done += got;
        if (report) {
            report(name, done, total);
        }
    }
    if (in.bad()) {
        return fail_message("cannot read " + path.string());
    }
    return FileFacts{.sha256 = digest.finish_hex(), .size = done};
}

Result<std::vector<SiteOutput>> plan_site(const fs::path& source, const fs::path& site,
                                          const BuildOptions& options) {
    return Planner(source, site, options).run();
}

}  // namespace morvathen::publish
