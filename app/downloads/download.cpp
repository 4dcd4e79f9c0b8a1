#include "app/downloads/download.hpp"

#include "app/downloads/transfer.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/sha256.hpp"

namespace morvathen {

namespace {

// The most bytes the whole file may hold: its size, or the ceiling when nobody declared one.
std::uint64_t largest_file(const DownloadJob& job) {
    return job.size != 0 ? job.size : job.ceiling;
}

// Where a partial download resumes: the ranges kept by a run over several connections, or else
// the partial file's length, with the digest of the bytes already there. Ranges that do not fit
// the file leave nothing to trust: both files go and the download starts again.
Result<TransferStart> resume_point(const DownloadJob& job) {
    const auto part = partial_path(job.destination);
    const auto kept = ranges_path(job.destination);
    std::error_code error;
    const auto length = std::filesystem::file_size(part, error);
    TransferStart start;
    if (exists_quietly(kept)) {
        auto text = read_whole_file(kept);
        if (text && !error && job.size != 0 && length <= job.size) {
            if (auto ranges = FileRanges::read(*text, job.size, job.sha256)) {
                start.ranges = std::move(*ranges);
                return start;
            }
        }
        std::filesystem::remove(part, error);
        std::filesystem::remove(kept, error);
        return start;
    }
    if (error || length == 0 || length >= largest_file(job)) {
        return start;
    }
    TRY_VOID(start.resumed.update_from_file(part));
    start.offset = static_cast<std::uint64_t>(length);
    return start;
}

// After a 416 to a resumed request: a partial file that is already the whole archive is put
// in place, anything else is dropped for a fresh start.
Result<bool> partial_is_whole(const DownloadJob& job) {
    const auto part = partial_path(job.destination);
    TRY(const std::string digest, sha256_file_hex(part));
    std::error_code error;
    if (same_digest(digest, job.sha256)) {
        return true;
    }
    std::filesystem::remove(part, error);
    if (error) {
        return fail_system(error, "cannot remove " + part.string());
    }
    return false;
}

Result<> put_in_place(const DownloadJob& job) {
    std::error_code error;
    std::filesystem::remove(job.destination, error);
    std::filesystem::rename(partial_path(job.destination), job.destination, error);
    if (error) {
        return fail_system(error, "cannot write " + job.destination.string());
    }
    std::filesystem::remove(ranges_path(job.destination), error);
    return {};
}

void remove_partial(const DownloadJob& job) {
    std::error_code error;
    std::filesystem::remove(partial_path(job.destination), error);
    std::filesystem::remove(ranges_path(job.destination), error);
}

}  // namespace

std::filesystem::path partial_path(const std::filesystem::path& destination) {
    auto part = destination;
    if (destination.has_extension()) {
        part.replace_extension("part");
    } else {
        part += ".part";
    }
    return part;
}

Result<> download(const SiteConfig& site, const DownloadJob& job, const DownloadHooks& hooks) {
    // The site's own address (a test site's includes its port).
    if (!job.url.starts_with(site.base + "/")) {
        return fail_coded("badPackage", job.url);
    }
    std::error_code error;
    std::filesystem::create_directories(job.destination.parent_path(), error);
    if (error) {
        return fail_system(error, "cannot create " + job.destination.parent_path().string());
    }
    TRY(auto start, resume_point(job));
    auto transferred = transfer(site, job, hooks, std::move(start));
    if (!transferred) {
        if (const auto* coded = transferred.error().first_coded();
            coded && coded->message == "damaged") {
            remove_partial(job);  // a body longer than the file
        }
        return fail(std::move(transferred.error()));
    }
    if (transferred->range_refused) {
        TRY(const bool whole, partial_is_whole(job));
        // Without the partial file the next request carries no range.
        return whole ? put_in_place(job) : download(site, job, hooks);
    }
    if ((job.size != 0 && transferred->done != job.size) ||
        !same_digest(transferred->sha256, job.sha256)) {
        remove_partial(job);
        return fail_coded("damaged", job.destination.filename().string());
    }
    TRY_VOID(put_in_place(job));
    if (hooks.verified) {
        hooks.verified(job.destination, job.sha256);
    }
    return {};
}

}  // namespace morvathen
