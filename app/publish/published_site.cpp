#include "app/publish/published_site.hpp"

#include <fstream>
#include <random>

#include "app/downloads/download.hpp"
#include "app/site/document_fetch.hpp"
#include "app/updater/archive_updater.hpp"
#include "app/updater/package_download.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/sha256.hpp"
#include "core/publish/site_paths.hpp"
#include "core/site/document_limit.hpp"

namespace morvathen::publish {

namespace fs = std::filesystem;

namespace {

class FolderSite final : public PublishedSite {
public:
    FolderSite(fs::path root, std::optional<std::string> base)
        : m_root(std::move(root)), m_base(std::move(base)) {}

    std::optional<std::string> base() const override { return m_base; }
    void learn_base(std::string base) override {
        if (!m_base) {
            m_base = std::move(base);
        }
    }

    Result<Json> document_at(std::string_view site_path) override {
        const fs::path path = m_root / fs::path(site_path);
        std::error_code error;
        if (!fs::is_regular_file(path, error)) {
            return fail_message("missing");
        }
        const auto size = fs::file_size(path, error);
        if (error) {
            return fail_system(error, "cannot read " + path.string());
        }
        if (size > k_document_max_bytes) {
            return fail_message(std::to_string(size) + " bytes, above the launcher's limit of " +
                                std::to_string(k_document_max_bytes) + " bytes for a document");
        }
        TRY(const auto text, read_whole_file(path), "cannot read " + path.string());
        return parse_json(text);
    }

    Result<Json> document(const std::string& address) override {
        TRY(const auto path, path_of(address));
        return document_at(path);
    }

    Result<> verify_file(const std::string& address, std::uint64_t size,
                         const std::string& sha256) override {
        TRY(const auto site_path, path_of(address));
        const fs::path path = m_root / fs::path(site_path);
        std::error_code error;
        if (!fs::is_regular_file(path, error)) {
            return fail_message("missing");
        }
        const auto actual = fs::file_size(path, error);
        if (error) {
            return fail_system(error, "cannot read " + path.string());
        }
        if (size != 0 && actual != size) {
            return fail_message("holds " + std::to_string(actual) + " bytes, the document says " +
                                std::to_string(size));
        }
        TRY(const auto digest, sha256_file_hex(path), "cannot read " + path.string());
        if (!same_digest(digest, sha256)) {
            return fail_message("its SHA-256 is " + digest + ", the document says " + sha256);
        }
        return {};
    }

    Result<> read_file(const std::string& address, std::optional<std::uint64_t> size,
                       const Pieces& pieces) override {
        TRY(const auto site_path, path_of(address));
        const fs::path path = m_root / fs::path(site_path);
        std::error_code error;
        if (!fs::is_regular_file(path, error)) {
            return fail_message("missing");
        }
        std::ifstream in(path, std::ios::binary);
        std::string block(std::size_t{1} << 20, '\0');
        std::uint64_t total = 0;
        while (in) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got == 0) {
                break;
            }
            pieces(std::string_view(block.data(), got));
            total += got;
        }
        if (in.bad()) {
            return fail_message("cannot read " + path.string());
        }
        if (size && *size != total) {
            return fail_message("holds " + std::to_string(total) + " bytes, the document says " +
                                std::to_string(*size));
        }
        return {};
    }

private:
    Result<std::string> path_of(const std::string& address) const {
        const auto path = m_base ? site_path_of(*m_base, address) : std::nullopt;
        if (!path) {
            return fail_message("not an address on the site " + m_base.value_or("(unknown)"));
        }
        return *path;
    }

    fs::path m_root;
    std::optional<std::string> m_base;
};

// A folder of its own below the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        m_path = fs::temp_directory_path() /
                 ("morvathen-publish-" + std::to_string(random()) + std::to_string(random()));
        std::error_code error;
        fs::create_directories(m_path, error);
    }
    ~ScratchFolder() {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// The failure as the launcher would put it: its code and detail, or its messages.
std::string reason(const Error& error) {
    if (const auto* coded = error.first_coded()) {
        return coded->detail.empty() ? coded->message : coded->message + " " + coded->detail;
    }
    return error.chain_text();
}

class WebSite final : public PublishedSite {
public:
    explicit WebSite(SiteConfig site) : m_site(std::move(site)) {}

    std::optional<std::string> base() const override { return m_site.base; }
    void learn_base(std::string) override {}

    Result<Json> document_at(std::string_view site_path) override {
        return document(site_address(m_site.base, site_path));
    }

    Result<Json> document(const std::string& address) override {
        return site::fetch_document(m_site, address);
    }

    Result<> verify_file(const std::string& address, std::uint64_t size,
                         const std::string& sha256) override {
        const DownloadJob job{.url = address,
                              .destination = m_scratch.path() / "file",
                              .size = size,
                              .sha256 = sha256,
                              .step = "check",
                              .name = address};
        auto done = download(m_site, job, {});
        std::error_code error;
        fs::remove(job.destination, error);
        fs::remove(partial_path(job.destination), error);
        if (!done) {
            return fail_message(reason(done.error()));
        }
        return {};
    }

    Result<> read_file(const std::string& address, std::optional<std::uint64_t> size,
                       const Pieces& pieces) override {
        const fs::path destination = m_scratch.path() / "package";
        auto done = download_package(
            m_site, address, destination, {.size = size, .ceiling = k_package_ceiling},
            [&pieces](std::string_view piece) { pieces(piece); },
            [](std::uint64_t, std::uint64_t) {});
        std::error_code error;
        fs::remove(destination, error);
        if (!done) {
            return fail_message(reason(done.error()));
        }
        return {};
    }

private:
    SiteConfig m_site;
    ScratchFolder m_scratch;
};

}  // namespace

std::unique_ptr<PublishedSite> folder_site(fs::path root, std::optional<std::string> base) {
    return std::make_unique<FolderSite>(std::move(root), std::move(base));
}

std::unique_ptr<PublishedSite> web_site(SiteConfig site) {
    return std::make_unique<WebSite>(std::move(site));
}

}  // namespace morvathen::publish
