#include "app/downloads/download.hpp"

#include <curl/curl.h>

#include <cstdio>
#include <optional>

#include "app/downloads/speed_limit.hpp"
#include "app/platform/c_file.hpp"
#include "app/site/site_client.hpp"
#include "core/basics/progress.hpp"
#include "core/basics/sha256.hpp"
#include "core/basics/threaded_sha256.hpp"

namespace morvathen {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto k_report_interval = std::chrono::milliseconds(200);
constexpr long k_receive_buffer = 512 * 1024;

// The most bytes the whole file may hold: its size, or the ceiling when nobody declared one.
std::uint64_t largest_file(const DownloadJob& job) {
    return job.size != 0 ? job.size : job.ceiling;
}

// The partial file and the digest and progress of one transfer into it.
class Transfer {
public:
    Transfer(const DownloadHooks& hooks, const DownloadJob& job, CURL* curl, std::uint64_t offset,
             Sha256 resumed)
        : m_hooks(hooks),
          m_job(job),
          m_curl(curl),
          m_offset(offset),
          m_resumed(std::move(resumed)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { (void)close(); }

    // The final response's status decides, before its first body byte, what the body is for.
    Result<> start_body(long status) {
        m_started = true;
        if (status == 416 && m_offset != 0) {
            // The partial file may already hold the whole archive: the caller looks at it.
            m_range_refused = true;
            return fail_coded("notPublished", m_job.destination.filename().string());
        }
        if (status >= 400) {
            return fail_coded("notPublished", m_job.destination.filename().string());
        }
        if (m_offset != 0 && status != 206) {
            m_offset = 0;
            m_resumed = Sha256();
        }
        m_done = m_offset;
        curl_off_t length = -1;
        curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const std::uint64_t announced = length > 0 ? static_cast<std::uint64_t>(length) : 0;
        if (announced > room()) {
            return too_long(m_done + announced);
        }
        m_digest.emplace(std::move(m_resumed));
        m_total = m_job.size != 0 ? m_job.size : m_offset + announced;
        m_total = std::max<std::uint64_t>(m_total, 1);

        const auto part = partial_path(m_job.destination);
        m_file = platform::open_c_file(part, m_offset != 0 ? "ab" : "wb");
        if (!m_file) {
            return fail_system({errno, std::generic_category()}, "cannot write " + part.string());
        }
        m_last_report = Clock::now();
        m_limit = SpeedLimit(m_job.limit, m_last_report);
        return {};
    }

    Result<> receive(std::string_view chunk) {
        // Checked before writing: a body that runs on for ever never reaches the disk.
        if (chunk.size() > room()) {
            return too_long(m_done + chunk.size());
        }
        m_digest->update(chunk);
        if (std::fwrite(chunk.data(), 1, chunk.size(), m_file) != chunk.size()) {
            return fail_system({errno, std::generic_category()},
                               "cannot write " + partial_path(m_job.destination).string());
        }
        m_done += chunk.size();

        TRY_VOID(check_paused());
        TRY_VOID(m_limit.hold(m_done - m_offset, [this] { return check_paused(); }));
        if (const auto now = Clock::now(); now - m_last_report > k_report_interval) {
            emit(m_window.add(now, m_done));
            m_last_report = now;
        }
        return {};
    }

    // Flushes and closes the partial file.
    Result<> close() {
        if (!m_file) {
            return {};
        }
        const bool flushed = std::fflush(m_file) == 0;
        const std::error_code error{errno, std::generic_category()};
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!flushed || !closed) {
            return fail_system(error, "cannot write " + partial_path(m_job.destination).string());
        }
        return {};
    }

    void emit(std::uint64_t speed) {
        if (m_hooks.progress) {
            m_hooks.progress(
                Progress{m_job.step, m_job.name, m_done, m_total, speed, m_job.index, m_job.count});
        }
    }

    // Also called while the body waits for the speed limit, so pause answers at any limit.
    Result<> check_paused() {
        if (!m_hooks.paused || !m_hooks.paused()) {
            return {};
        }
        if (m_file) {
            std::fflush(m_file);
        }
        return fail_coded("paused");
    }

    bool started() const { return m_started; }
    bool range_refused() const { return m_range_refused; }
    bool too_long() const { return m_too_long; }
    std::uint64_t done() const { return m_done; }
    std::string digest() { return m_digest ? m_digest->finish_hex() : std::string(); }

private:
    // What the rest of the body may still bring.
    std::uint64_t room() const {
        const std::uint64_t largest = largest_file(m_job);
        return largest > m_done ? largest - m_done : 0;
    }

    Result<> too_long(std::uint64_t bytes) {
        m_too_long = true;
        return std::unexpected(Error::coded("damaged", m_job.destination.filename().string())
                                   .context(m_job.url + ": the body brings " +
                                            std::to_string(bytes) + " bytes, more than " +
                                            std::to_string(largest_file(m_job))));
    }

    const DownloadHooks& m_hooks;
    const DownloadJob& m_job;
    CURL* m_curl;
    std::uint64_t m_offset;
    Sha256 m_resumed;
    // Hashed beside the receiving: the two together would otherwise bound the speed.
    std::optional<ThreadedSha256> m_digest;
    std::FILE* m_file = nullptr;
    bool m_started = false;
    bool m_range_refused = false;
    bool m_too_long = false;
    std::uint64_t m_total = 1;
    std::uint64_t m_done = 0;
    Clock::time_point m_last_report;
    SpeedWindow m_window;
    SpeedLimit m_limit{0};
};

// Where a partial download resumes, with the digest of the bytes already there.
Result<std::pair<std::uint64_t, Sha256>> resume_point(const DownloadJob& job) {
    const auto part = partial_path(job.destination);
    std::error_code error;
    const auto length = std::filesystem::file_size(part, error);
    Sha256 digest;
    if (error || length == 0 || length >= largest_file(job)) {
        return std::pair{std::uint64_t{0}, std::move(digest)};
    }
    TRY_VOID(digest.update_from_file(part));
    return std::pair{static_cast<std::uint64_t>(length), std::move(digest)};
}

// A body that stopped before its end: the page names the download, the log says how it ended.
std::unexpected<Error> cut_short(const DownloadJob& job, std::string how) {
    return fail(Error::message(std::move(how)).coded_context("downloadCut", job.name));
}

// Runs the request into the transfer. A body cut short keeps its partial file for the next
// run: only a complete body can be judged damaged.
Result<> transfer_body(site::SiteRequest& request, Transfer& transfer, const DownloadJob& job) {
    auto status = request.perform();
    if (!status) {
        (void)transfer.close();
        const auto* coded = status.error().first_coded();
        if (!coded || coded->message != "offline") {
            return fail(status.error());
        }
        if (!transfer.started()) {
            return fail(status.error());  // "offline", with the HTTP client's message for the log
        }
        // The response had begun: a lost connection or a time-out in the middle of the body.
        return cut_short(job, status.error().outermost().message);
    }
    if (!transfer.started()) {
        // An empty body: only the status remains to be judged.
        TRY_VOID(transfer.start_body(*status));
    }
    TRY_VOID(transfer.close());
    if (job.size != 0 && transfer.done() < job.size) {
        return cut_short(job, request.url() + ": the body ended after " +
                                  std::to_string(transfer.done()) + " of " +
                                  std::to_string(job.size) + " bytes");
    }
    return {};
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
    return {};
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
    TRY(auto resume, resume_point(job));
    auto [offset, digest] = std::move(resume);

    TRY(auto request, site::SiteRequest::open(site, job.url, site::RequestKind::download));
    if (offset != 0) {
        request.add_header("Range: bytes=" + std::to_string(offset) + "-");
    }
    // Larger reads mean fewer calls into the kernel and the digest per byte.
    curl_easy_setopt(request.handle(), CURLOPT_BUFFERSIZE, k_receive_buffer);
    Transfer transfer(hooks, job, request.handle(), offset, std::move(digest));
    request.on_response([&](long status) { return transfer.start_body(status); });
    request.on_body([&](std::string_view chunk) { return transfer.receive(chunk); });
    // Once the body runs, so that a pause always leaves the bytes of its first chunk.
    request.on_tick([&] { return transfer.started() ? transfer.check_paused() : Result<>{}; });
    // The body sink holds the limit; the socket then lets the sender run only a little ahead.
    request.pace_sender(job.limit);
    const auto transferred = transfer_body(request, transfer, job);
    if (!transferred && transfer.too_long()) {
        std::filesystem::remove(partial_path(job.destination), error);
        return transferred;
    }
    if (!transferred && transfer.range_refused()) {
        TRY(const bool whole, partial_is_whole(job));
        // Without the partial file the next request carries no range.
        return whole ? put_in_place(job) : download(site, job, hooks);
    }
    TRY_VOID(transferred);
    transfer.emit(0);

    if ((job.size != 0 && transfer.done() != job.size) ||
        !same_digest(transfer.digest(), job.sha256)) {
        std::filesystem::remove(partial_path(job.destination), error);
        return fail_coded("damaged", job.destination.filename().string());
    }
    TRY_VOID(put_in_place(job));
    if (hooks.verified) {
        hooks.verified(job.destination, job.sha256);
    }
    return {};
}

}  // namespace morvathen
