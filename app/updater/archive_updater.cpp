#include "app/updater/archive_updater.hpp"

#include <unistd.h>

#include <mutex>

#include "app/platform/folders.hpp"
#include "app/platform/packaged_install.hpp"
#include "app/platform/running_executable.hpp"
#include "app/platform/system_platform.hpp"
#include "app/updater/package_download.hpp"
#include "app/updater/package_install.hpp"
#include "app/updater/release_check.hpp"
#include "app/updater/update_key.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/update/minisign.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_platform_key = "linux-x86_64";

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

// A signed release archive whose files replace those of the installed folder; the launcher
// then starts again from there.
class ArchiveUpdater final : public platform::Updater {
public:
    explicit ArchiveUpdater(UpdaterSettings settings) : m_settings(std::move(settings)) {}

    Result<std::optional<update::LauncherUpdate>> check(const std::string& endpoint) override {
        return check_release(m_settings.site, endpoint, m_settings.running_version, k_platform_key);
    }

    Result<> download_and_install(const update::LauncherUpdate& update,
                                  const ChunkReport& on_chunk) override {
        // Both are checked before anything is downloaded: without them nothing could be trusted.
        TRY(const auto key, update::parse_minisign_key_base64(m_settings.pubkey));
        const auto signature_file = update::decode_base64(update.signature);
        if (!signature_file) {
            return fail_message("the signature is not a minisign signature");
        }
        TRY(const auto signature, update::parse_minisign_signature(*signature_file));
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

        const PackageFile package(m_settings.work_folder /
                                  ("launcher-update-" + std::to_string(::getpid()) + ".zip"));
        TRY_VOID(download_package(m_settings.site, update.url, package.path(), on_chunk));
        // The archive is opened from the very bytes that were verified, never from the file again.
        TRY(const std::string bytes, read_whole_file(package.path()));
        TRY_VOID(update::verify_minisign(key, signature, bytes));
        TRY_VOID(install_release(bytes, m_settings.install_folder));
        std::lock_guard lock(m_mutex);
        m_restart = m_settings.install_folder / m_settings.program;
        return {};
    }

    std::optional<std::filesystem::path> restart_program() const override {
        std::lock_guard lock(m_mutex);
        return m_restart;
    }

private:
    UpdaterSettings m_settings;
    mutable std::mutex m_mutex;
    std::optional<std::filesystem::path> m_restart;
};

}  // namespace

std::unique_ptr<platform::Updater> make_updater(UpdaterSettings settings) {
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

Platform make_launcher_platform() {
    Platform facilities = platform::make_system_platform();
    facilities.updater = make_updater(updater_settings_from_build());
    return facilities;
}

}  // namespace morvathen
