#include "app/updater/archive_updater.hpp"

#include <mutex>

#include "app/platform/folders.hpp"
#include "app/platform/packaged_install.hpp"
#include "app/platform/process_identity.hpp"
#include "app/platform/running_executable.hpp"
#include "app/updater/package_archive.hpp"
#include "app/updater/package_download.hpp"
#include "app/updater/package_install.hpp"
#include "app/updater/release_check.hpp"
#include "app/updater/update_attempt_file.hpp"
#include "app/updater/update_key.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/update/minisign.hpp"
#include "core/update/package_program.hpp"
#include "core/update/release_version.hpp"
#include "core/update/signed_version.hpp"

namespace morvathen {

namespace {

// Deletes the downloaded package however the install ends.
class PackageFile {
public:
    explicit PackageFile(std::filesystem::path path) : m_path(std::move(path)) {}
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;
    ~PackageFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The version a signature vouches for must be the one offered and newer than this launcher's:
// otherwise whoever controls the description could bring back any older signed release.
Result<> check_signed_version(const update::MinisignSignature& signature,
                              const update::LauncherUpdate& offered, std::string_view running) {
    const auto version = update::signed_version(signature.trusted_comment);
    if (!version) {
        return fail_message("the package's signature names no version");
    }
    if (*version != offered.version) {
        return fail_message("the package is signed as version " + *version + ", not the offered " +
                            offered.version);
    }
    const auto signed_release = update::parse_release_version(*version);
    const auto running_release = update::parse_release_version(running);
    if (!signed_release || !running_release ||
        !update::is_newer(*signed_release, *running_release)) {
        return fail_message("the package's version " + *version +
                            " is not newer than this launcher's " + std::string(running));
    }
    return {};
}

// The files of a verified package, which must hold the launcher's program where it is started.
Result<std::vector<ReleaseFile>> read_release(std::string_view bytes, std::string_view program) {
    TRY(auto files, read_release_archive(bytes));
    std::vector<std::string> names;
    for (const auto& file : files) {
        names.push_back(file.name);
    }
    TRY_VOID(update::check_holds_program(names, program));
    return files;
}

// A signed release archive whose files replace those of the installed folder; the launcher
// then starts again from there.
class ArchiveUpdater final : public Updater {
public:
    explicit ArchiveUpdater(UpdaterSettings settings) : m_settings(std::move(settings)) {}

    Result<std::optional<update::LauncherUpdate>> check(const std::string& endpoint) override {
        // Judged at every start's first check, whether or not the site offers anything.
        const update::UpdateAttempt record = attempt();
        TRY(auto found, check_release(m_settings.site, endpoint, m_settings.running_version,
                                      k_archive_platform_key));
        if (found && update::has_failed(record, found->version)) {
            return std::nullopt;
        }
        return found;
    }

    Result<> download_and_install(const update::LauncherUpdate& update,
                                  const ChunkReport& on_chunk) override {
        // All of this is checked before anything is downloaded: without it nothing could be
        // trusted, and the trusted comment is signed apart from the package.
        TRY(const auto key, update::parse_minisign_key_base64(m_settings.pubkey));
        const auto signature_file = update::decode_base64(update.signature);
        if (!signature_file) {
            return fail_message("the signature is not a minisign signature");
        }
        TRY(const auto signature, update::parse_minisign_signature(*signature_file));
        TRY(auto verifier, update::MinisignStream::start(key, signature));
        TRY_VOID(update::verify_trusted_comment(key, signature));
        TRY_VOID(check_signed_version(signature, update, m_settings.running_version));
        if (m_settings.work_folder.empty()) {
            return fail_message("there is no folder to download the update into");
        }
        if (m_settings.install_folder.empty()) {
            return fail_message("the launcher's own folder is unknown");
        }
        // The distribution's package owns an install under /usr: its package manager updates it.
        if (platform::is_packaged_install(m_settings.install_folder)) {
            return fail_message("this launcher is updated by the system's package manager");
        }

        const PackageFile package(
            m_settings.work_folder /
            ("launcher-update-" + std::to_string(platform::current_process_id()) + ".zip"));
        TRY_VOID(download_package(
            m_settings.site, update.url, package.path(),
            {.size = update.size, .ceiling = m_settings.package_ceiling},
            [&verifier](std::string_view piece) { verifier.add(piece); }, on_chunk));
        TRY_VOID(verifier.finish());
        // The file lies in the player's own data folder: whatever could change it since it was
        // verified could change the installed launcher as well.
        TRY(const std::string bytes, read_whole_file(package.path()));
        auto files = read_release(bytes, m_settings.program);
        if (!files) {
            // A signed package that cannot be installed stays so: never fetch it again.
            (void)remember({.installing = std::nullopt, .failed = update.version});
            return fail(std::move(files.error()));
        }
        // Should this version not be the one running at the next start, it failed.
        TRY_VOID(remember({.installing = update.version, .failed = attempt().failed}));
        auto installed = install_release(*files, m_settings.install_folder);
        if (!installed) {
            (void)remember({.installing = std::nullopt, .failed = attempt().failed});
            return installed;
        }
        std::lock_guard lock(m_mutex);
        m_restart = m_settings.install_folder / m_settings.program;
        return {};
    }

    std::optional<std::filesystem::path> restart_program() const override {
        std::lock_guard lock(m_mutex);
        return m_restart;
    }

private:
    // The record as this process found it at its start, settled once: an install begun later by
    // this process is judged by the next one.
    update::UpdateAttempt attempt() {
        std::lock_guard lock(m_mutex);
        if (m_settings.work_folder.empty()) {
            return {};
        }
        if (!m_attempt) {
            const auto path = update_attempt_path(m_settings.work_folder);
            const auto found = load_update_attempt(path);
            m_attempt = update::settled_attempt(found, m_settings.running_version);
            if (found.installing) {
                (void)save_update_attempt(path, *m_attempt);
            }
        }
        return *m_attempt;
    }

    Result<> remember(update::UpdateAttempt record) {
        (void)attempt();
        std::lock_guard lock(m_mutex);
        if (m_settings.work_folder.empty()) {
            return {};
        }
        m_attempt = record;
        return save_update_attempt(update_attempt_path(m_settings.work_folder), record);
    }

    UpdaterSettings m_settings;
    mutable std::mutex m_mutex;
    std::optional<update::UpdateAttempt> m_attempt;
    std::optional<std::filesystem::path> m_restart;
};

}  // namespace

std::unique_ptr<Updater> make_updater(UpdaterSettings settings) {
    return std::make_unique<ArchiveUpdater>(std::move(settings));
}

UpdaterSettings updater_settings_from_build() {
    const SiteConfig site = site_config_from_build();
    const auto executable = platform::running_executable();
    UpdaterSettings settings{
        .site = site,
        .pubkey = update_pubkey_from_build(),
        .running_version = MORVATHEN_VERSION,
        .work_folder = platform::data_folder(site.app_id()).value_or(std::filesystem::path()),
        .install_folder = {},
        .program = {}};
    if (executable) {
        settings.install_folder = executable->parent_path();
        settings.program = executable->filename().string();
    }
    return settings;
}

}  // namespace morvathen
