#include "app/net/download.hpp"

#include <curl/curl.h>

#include <cstdio>
#include <optional>
#include <thread>

#include "app/app.hpp"
#include "app/net/site_client.hpp"
#include "core/progress.hpp"
#include "core/sha256.hpp"
#include "core/threaded_sha256.hpp"

namespace morvathen {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto k_report_interval = std::chrono::milliseconds(200);
constexpr long k_receive_buffer = 512 * 1024;

// The partial file and the digest and progress of one transfer into it.
class Transfer {
public:
    Transfer(App& app, const DownloadJob& job, CURL* curl, std::uint64_t offset, Sha256 resumed)
        : m_app(app), m_job(job), m_curl(curl), m_offset(offset), m_resumed(std::move(resumed)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { (void)close(); }

    // The final response's status decides, before its first body byte, what the body is for.
    Result<> start_body(long status) {
        m_started = true;
        if (status >= 400) {
            return fail_coded("notPublished", m_job.destination.filename().string());
        }
        if (m_offset != 0 && status != 206) {
            m_offset = 0;
            m_resumed = Sha256();
        }
        m_digest.emplace(std::move(m_resumed));
        m_total = m_job.size;
        if (m_total == 0) {
            curl_off_t length = -1;
            curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            m_total = m_offset + (length > 0 ? static_cast<std::uint64_t>(length) : 0);
        }
        m_total = std::max<std::uint64_t>(m_total, 1);

        const auto part = partial_path(m_job.destination);
        m_file = std::fopen(part.c_str(), m_offset != 0 ? "ab" : "wb");
        if (!m_file) {
            return fail_system({errno, std::generic_category()}, "cannot write " + part.string());
        }
        m_done = m_offset;
        m_start = m_last_report = Clock::now();
        return {};
    }

    Result<> receive(std::string_view chunk) {
        m_digest->update(chunk);
        if (std::fwrite(chunk.data(), 1, chunk.size(), m_file) != chunk.size()) {
            return fail_system({errno, std::generic_category()},
                               "cannot write " + partial_path(m_job.destination).string());
        }
        m_done += chunk.size();
        m_bytes_this_run += chunk.size();

        if (m_app.state().paused.load()) {
            std::fflush(m_file);
            return fail_coded("paused");
        }
        throttle();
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
        m_app.events().emit("progress",
                            write_record(Progress{m_job.step, m_job.name, m_done, m_total, speed,
                                                  m_job.index, m_job.count}));
    }

    bool started() const { return m_started; }
    std::uint64_t done() const { return m_done; }
    std::string digest() { return m_digest ? m_digest->finish_hex() : std::string(); }

private:
    // Keeps the average since this run's start at the limit.
    void throttle() {
        if (m_job.limit == 0) {
            return;
        }
        const auto target = std::chrono::duration<double>(static_cast<double>(m_bytes_this_run) /
                                                          static_cast<double>(m_job.limit));
        const auto elapsed = Clock::now() - m_start;
        if (elapsed < target) {
            std::this_thread::sleep_for(target - elapsed);
        }
    }

    App& m_app;
    const DownloadJob& m_job;
    CURL* m_curl;
    std::uint64_t m_offset;
    Sha256 m_resumed;
    // Hashed beside the receiving: the two together would otherwise bound the speed.
    std::optional<ThreadedSha256> m_digest;
    std::FILE* m_file = nullptr;
    bool m_started = false;
    std::uint64_t m_total = 1;
    std::uint64_t m_done = 0;
    std::uint64_t m_bytes_this_run = 0;
    Clock::time_point m_start;
    Clock::time_point m_last_report;
    SpeedWindow m_window;
};

// Where a partial download resumes, with the digest of the bytes already there.
Result<std::pair<std::uint64_t, Sha256>> resume_point(const DownloadJob& job) {
    const auto part = partial_path(job.destination);
    std::error_code error;
    const auto length = std::filesystem::file_size(part, error);
    Sha256 digest;
    if (error || length == 0 || (job.size != 0 && length >= job.size)) {
        return std::pair{std::uint64_t{0}, std::move(digest)};
    }
    TRY_VOID(digest.update_from_file(part));
    return std::pair{static_cast<std::uint64_t>(length), std::move(digest)};
}

// Runs the request into the transfer; a body that ends before its announced length counts as
// ended, so that verification calls it damaged.
Result<> transfer_body(net::SiteRequest& request, Transfer& transfer) {
    auto status = request.perform();
    if (!status && !(request.ended_early() && transfer.started())) {
        const auto* coded = status.error().first_coded();
        return coded && coded->message == "offline" ? fail_coded("offline") : fail(status.error());
    }
    if (!transfer.started()) {
        // An empty body: only the status remains to be judged.
        TRY_VOID(transfer.start_body(*status));
    }
    return transfer.close();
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

Result<> download(App& app, const DownloadJob& job) {
    // The site's own address (a test site's includes its port).
    if (!job.url.starts_with(app.site().base + "/")) {
        return fail_coded("badPackage", job.url);
    }
    std::error_code error;
    std::filesystem::create_directories(job.destination.parent_path(), error);
    if (error) {
        return fail_system(error, "cannot create " + job.destination.parent_path().string());
    }
    TRY(auto resume, resume_point(job));
    auto [offset, digest] = std::move(resume);

    TRY(auto request, net::SiteRequest::open(app.site(), job.url, net::RequestKind::download));
    if (offset != 0) {
        request.add_header("Range: bytes=" + std::to_string(offset) + "-");
    }
    // Larger reads mean fewer calls into the kernel and the digest per byte.
    curl_easy_setopt(request.handle(), CURLOPT_BUFFERSIZE, k_receive_buffer);
    Transfer transfer(app, job, request.handle(), offset, std::move(digest));
    request.on_response([&](long status) { return transfer.start_body(status); });
    request.on_body([&](std::string_view chunk) { return transfer.receive(chunk); });
    TRY_VOID(transfer_body(request, transfer));
    transfer.emit(0);

    const auto part = partial_path(job.destination);
    if ((job.size != 0 && transfer.done() != job.size) ||
        !same_digest(transfer.digest(), job.sha256)) {
        std::filesystem::remove(part, error);
        return fail_coded("damaged", job.destination.filename().string());
    }
    std::filesystem::remove(job.destination, error);
    std::filesystem::rename(part, job.destination, error);
    if (error) {
        return fail_message("cannot write " + job.destination.string());
    }
    app.state().digests().remember_verified(job.destination, job.sha256);
    return {};
}

}  // namespace morvathen
