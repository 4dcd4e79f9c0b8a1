#include "app/net/download.hpp"

#include <curl/curl.h>

#include <cstdio>
#include <thread>

#include "app/app.hpp"
#include "app/net/curl_handle.hpp"
#include "core/progress.hpp"
#include "core/sha256.hpp"

namespace morvathen {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto k_report_interval = std::chrono::milliseconds(200);

// Everything one transfer needs inside libcurl's callback.
class Transfer {
public:
    enum class Stop { none, paused, http_error, write_failed };

    Transfer(App& app, const DownloadJob& job, CURL* curl, std::uint64_t offset, Sha256 digest)
        : m_app(app), m_job(job), m_curl(curl), m_offset(offset), m_digest(std::move(digest)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { close(); }

    static std::size_t on_body(char* data, std::size_t, std::size_t length, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        return transfer.receive(std::string_view(data, length)) ? length : 0;
    }

    // Called with the first body bytes, or after an empty body: the response's status decides.
    bool start_body() {
        m_started = true;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &m_status);
        if (m_status >= 400) {
            m_stop = Stop::http_error;
            return false;
        }
        if (m_offset != 0 && m_status != 206) {
            m_offset = 0;
            m_digest = Sha256();
        }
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
            m_write_error = {errno, std::generic_category()};
            m_stop = Stop::write_failed;
            return false;
        }
        m_done = m_offset;
        m_start = m_last_report = Clock::now();
        return true;
    }

    bool receive(std::string_view chunk) {
        if (!m_started && !start_body()) {
            return false;
        }
        m_digest.update(chunk);
        if (std::fwrite(chunk.data(), 1, chunk.size(), m_file) != chunk.size()) {
            m_write_error = {errno, std::generic_category()};
            m_stop = Stop::write_failed;
            return false;
        }
        m_done += chunk.size();
        m_bytes_this_run += chunk.size();

        if (m_app.state().paused.load()) {
            std::fflush(m_file);
            m_stop = Stop::paused;
            return false;
        }
        throttle();
        if (const auto now = Clock::now(); now - m_last_report > k_report_interval) {
            emit(m_window.add(now, m_done));
            m_last_report = now;
        }
        return true;
    }

    // Flushes and closes the partial file; false when the data did not reach it.
    bool close() {
        if (!m_file) {
            return true;
        }
        const bool flushed = std::fflush(m_file) == 0;
        if (!flushed) {
            m_write_error = {errno, std::generic_category()};
        }
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        return flushed && closed;
    }

    void emit(std::uint64_t speed) {
        m_app.events().emit("progress", write_record(Progress{m_job.step, m_job.name, m_done, m_total,
                                                              speed, m_job.index, m_job.count}));
    }

    bool started() const { return m_started; }
    long status() const { return m_status; }
    Stop stop() const { return m_stop; }
    std::error_code write_error() const { return m_write_error; }
    std::uint64_t done() const { return m_done; }
    std::string digest() { return m_digest.finish_hex(); }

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
    Sha256 m_digest;
    std::FILE* m_file = nullptr;
    bool m_started = false;
    long m_status = 0;
    Stop m_stop = Stop::none;
    std::error_code m_write_error;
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
    if (!job.url.starts_with("https://" + app.site().host + "/")) {
        return fail_coded("badPackage", job.url);
    }
    std::error_code error;
    std::filesystem::create_directories(job.destination.parent_path(), error);
    if (error) {
        return fail_system(error, "cannot create " + job.destination.parent_path().string());
    }
    TRY(auto resume, resume_point(job));
    auto [offset, digest] = std::move(resume);

    CurlHandle curl(app.site(), RequestKind::download);
    if (!curl) {
        return fail_message("cannot start an HTTP client");
    }
    Transfer transfer(app, job, curl.get(), offset, std::move(digest));
    curl_easy_setopt(curl.get(), CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    const std::string range = std::to_string(offset) + "-";
    if (offset != 0) {
        curl_easy_setopt(curl.get(), CURLOPT_RANGE, range.c_str());
    }

    CURLcode outcome = curl_easy_perform(curl.get());
    // A body that ends before its announced length is checked like any other: it is damaged.
    if (outcome == CURLE_PARTIAL_FILE && transfer.started()) {
        outcome = CURLE_OK;
    }
    if (outcome == CURLE_OK && !transfer.started()) {
        transfer.start_body();  // an empty body: only the status and the empty file remain
    }
    const bool flushed = transfer.close();
    switch (transfer.stop()) {
        case Transfer::Stop::paused: return fail_coded("paused");
        case Transfer::Stop::http_error:
            return fail_coded("notPublished", job.destination.filename().string());
        case Transfer::Stop::write_failed:
            return fail_system(transfer.write_error(), "cannot write " + partial_path(job.destination).string());
        case Transfer::Stop::none: break;
    }
    if (outcome != CURLE_OK) {
        if (!transfer.started() || (is_offline(outcome) && outcome != CURLE_OPERATION_TIMEDOUT)) {
            return fail_coded("offline");
        }
        return fail_message(curl.error_text(outcome));
    }
    if (!flushed) {
        return fail_system(transfer.write_error(), "cannot write " + partial_path(job.destination).string());
    }
    transfer.emit(0);

    const auto part = partial_path(job.destination);
    if ((job.size != 0 && transfer.done() != job.size) || !same_digest(transfer.digest(), job.sha256)) {
        std::filesystem::remove(part, error);
        return fail_coded("damaged", job.destination.filename().string());
    }
    std::filesystem::remove(job.destination, error);
    std::filesystem::rename(part, job.destination, error);
    if (error) {
        return fail_message("cannot write " + job.destination.string());
    }
    return {};
}

}  // namespace morvathen
