#include "app/updater/package_download.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/platform/c_file.hpp"
#include "app/site/site_client.hpp"

namespace morvathen {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

Result<> write_error(const std::filesystem::path& path) {
    return fail_system({errno, std::generic_category()}, "cannot write " + path.string());
}

std::string bytes_text(std::uint64_t count) {
    return std::to_string(count) + " bytes";
}

}  // namespace

Result<> download_package(const SiteConfig& site, const std::string& url,
                          const std::filesystem::path& destination, const PackageBound& bound,
                          const PackageBytes& on_bytes, const Updater::ChunkReport& on_chunk) {
    if (!site.base.starts_with("https://") || !url.starts_with(site.base + "/")) {
        return fail_message("the update package's address is not on the site: " + url);
    }
    if (bound.size && *bound.size > bound.ceiling) {
        return fail_message("the update package's size of " + bytes_text(*bound.size) +
                            " is over the launcher's limit of " + bytes_text(bound.ceiling));
    }
    const std::uint64_t most = bound.size.value_or(bound.ceiling);
    std::error_code ignored;
    std::filesystem::create_directories(destination.parent_path(), ignored);
    std::unique_ptr<std::FILE, FileCloser> file(platform::open_c_file(destination, "wb"));
    if (!file) {
        return write_error(destination);
    }

    TRY(auto request, site::SiteRequest::open(site, url, site::RequestKind::download));
    std::uint64_t total = 0;
    std::uint64_t received = 0;
    CURL* curl = request.handle();
    request.on_response([&](long status) -> Result<> {
        if (status >= 400) {
            return fail_message("Download request failed with status: " + std::to_string(status));
        }
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        total = length > 0 ? static_cast<std::uint64_t>(length) : 0;
        if (total > most) {
            return fail_message("the update package is announced at " + bytes_text(total) +
                                ", more than the " + bytes_text(most) + " it may have");
        }
        return {};
    });
    request.on_body([&](std::string_view chunk) -> Result<> {
        received += chunk.size();
        if (received > most) {
            return fail_message("the update package is longer than the " + bytes_text(most) +
                                " it may have");
        }
        if (std::fwrite(chunk.data(), 1, chunk.size(), file.get()) != chunk.size()) {
            return write_error(destination);
        }
        on_bytes(chunk);
        on_chunk(chunk.size(), total);
        return {};
    });
    TRY(const long status, request.perform());
    if (status >= 400) {
        return fail_message("Download request failed with status: " + std::to_string(status));
    }
    if (request.ended_early() || (bound.size && received != *bound.size)) {
        return fail_message("the update package ended before its announced length");
    }
    if (std::fclose(file.release()) != 0) {
        return write_error(destination);
    }
    return {};
}

}  // namespace morvathen
