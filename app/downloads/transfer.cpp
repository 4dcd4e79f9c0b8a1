#include "app/downloads/transfer.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "app/downloads/connection_count.hpp"
#include "app/downloads/speed_limit.hpp"
#include "app/platform/c_file.hpp"
#include "app/site/site_client.hpp"
#include "core/basics/progress.hpp"
#include "core/basics/threaded_sha256.hpp"

namespace morvathen {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto k_report_interval = std::chrono::milliseconds(200);
constexpr auto k_checkpoint_interval = std::chrono::seconds(1);
constexpr int k_poll_ms = 100;
constexpr long k_receive_buffer = 512 * 1024;
// No range is split below this: a request costs a round trip before its first byte.
constexpr std::uint64_t k_smallest_piece = 256 * 1024;
// A range whose connections end this many times in a row without a byte ends the download.
constexpr int k_fruitless_tries = 3;
constexpr std::size_t k_read_block = std::size_t{1} << 20;

struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

std::uint64_t largest_file(const DownloadJob& job) {
    return job.size != 0 ? job.size : job.ceiling;
}

// One connection of the transfer and the range it fills.
struct Connection {
    std::optional<site::SiteRequest> request;
    std::size_t range = 0;
    std::uint64_t position = 0;      // the next byte it writes
    std::uint64_t response_end = 0;  // where the asked-for bytes end
    bool probe = false;              // the first request, asked for everything after the offset
    bool started = false;            // its body began
    bool reached_end = false;        // stopped here at the end of its range
    Clock::time_point opened;
    Clock::time_point last_byte;
    std::uint64_t received = 0;
};

class Transfer {
public:
    Transfer(const SiteConfig& site, const DownloadJob& job, const DownloadHooks& hooks,
             TransferStart start)
        : m_site(site),
          m_job(job),
          m_hooks(hooks),
          m_offset(start.offset),
          m_resumed(std::move(start.resumed)),
          m_ranges(start.ranges ? std::move(*start.ranges)
                                : FileRanges(largest_file(job), start.offset)),
          m_segmented(start.ranges.has_value()),
          m_split_before(m_segmented),
          m_count(site.download_connections, job.limit, Clock::now()) {}

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    ~Transfer() {
        for (auto& connection : m_connections) {
            curl_multi_remove_handle(m_multi.get(), connection->request->handle());
        }
        m_connections.clear();
        close_files();
    }

    Result<TransferEnd> run() {
        m_multi.reset(curl_multi_init());
        if (!m_multi) {
            return fail_message(m_job.url + ": cannot create an HTTP client");
        }
        const auto part = partial_path(m_job.destination);
        if (m_segmented) {
            TRY_VOID(open_file("r+b"));
            m_digest.emplace();
            TRY_VOID(hash_prefix());
            m_total = m_ranges.size();
            m_limit = SpeedLimit(m_job.limit);
        } else {
            TRY_VOID(open_connection(0, m_offset, Role::probe));
        }
        m_last_report = Clock::now();
        m_last_checkpoint = m_last_report;
        while (true) {
            TRY_VOID(fill());
            int running = 0;
            curl_multi_perform(m_multi.get(), &running);
            TRY_VOID(collect());
            if (m_range_refused) {
                return TransferEnd{.done = 0, .sha256 = {}, .range_refused = true};
            }
            if (finished()) {
                break;
            }
            TRY_VOID(check_paused());
            TRY_VOID(m_limit.hold(m_run_bytes, [this] { return check_paused(); }));
            const auto now = Clock::now();
            report(now);
            m_count.observe(now, m_run_bytes, warm());
            TRY_VOID(drop_stalled(now));
            if (m_split_before && now - m_last_checkpoint >= k_checkpoint_interval) {
                TRY_VOID(checkpoint());
            }
            TRY_VOID(hash_prefix());
            curl_multi_poll(m_multi.get(), nullptr, 0, k_poll_ms, nullptr);
        }
        TRY_VOID(hash_prefix());
        TRY_VOID(close_files());
        emit(0);
        const std::uint64_t done = m_segmented ? m_ranges.size() : m_ranges[0].next;
        return TransferEnd{.done = done, .sha256 = m_digest->finish_hex(), .range_refused = false};
    }

private:
    enum class Role { probe, range };

    // --- connections

    Result<> open_connection(std::size_t range, std::uint64_t from, Role role) {
        TRY(auto request, site::SiteRequest::open(m_site, m_job.url, site::RequestKind::download));
        auto connection = std::make_unique<Connection>();
        Connection& c = *connection;
        c.range = range;
        c.position = from;
        c.probe = role == Role::probe;
        c.response_end = c.probe ? largest_file(m_job) : m_ranges[range].end;
        c.opened = Clock::now();
        c.last_byte = c.opened;
        if (c.probe) {
            if (from != 0) {
                request.add_header("Range: bytes=" + std::to_string(from) + "-");
            }
        } else {
            request.add_header("Range: bytes=" + std::to_string(from) + "-" +
                               std::to_string(c.response_end - 1));
        }
        CURL* handle = request.handle();
        // Larger reads mean fewer calls into the kernel and the digest per byte.
        curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, k_receive_buffer);
        // Each range needs a TCP connection of its own: HTTP/2 would carry them all in one.
        curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        // The limit is held here for the sum; the socket's buffer only keeps the sender near it.
        request.pace_sender(m_job.limit);
        request.on_response([this, &c](long status) { return start_body(c, status); });
        request.on_body([this, &c](std::string_view chunk) { return receive(c, chunk); });
        request.begin();
        c.request.emplace(std::move(request));
        if (curl_multi_add_handle(m_multi.get(), handle) != CURLM_OK) {
            return fail_message(m_job.url + ": cannot start a request");
        }
        m_connections.push_back(std::move(connection));
        return {};
    }

    void close_connection(Connection& c) {
        curl_multi_remove_handle(m_multi.get(), c.request->handle());
        std::erase_if(m_connections, [&c](const auto& each) { return each.get() == &c; });
    }

    bool owned(std::size_t range) const {
        return std::ranges::any_of(m_connections,
                                   [range](const auto& c) { return c->range == range; });
    }

    // Opens connections up to the count, first for ranges nobody fills, then by splitting the
    // widest range in two; closes the newest where there are too many.
    Result<> fill() {
        if (!m_segmented) {
            return {};
        }
        const std::size_t target = m_count.target();
        while (m_connections.size() < target) {
            std::optional<std::size_t> next;
            std::vector<std::size_t> candidates;
            for (std::size_t i = 0; i < m_ranges.ranges().size(); ++i) {
                if (m_ranges[i].complete()) {
                    continue;
                }
                if (!owned(i)) {
                    next = i;
                    break;
                }
                candidates.push_back(i);
            }
            if (!next) {
                next = m_ranges.split(candidates, k_smallest_piece);
                if (!next) {
                    break;
                }
                if (!m_split_before) {
                    // Before the first byte away from the start: a later run must know the
                    // ranges to make sense of the partial file.
                    TRY_VOID(checkpoint());
                    m_split_before = true;
                }
            }
            TRY_VOID(open_connection(*next, m_ranges[*next].next, Role::range));
        }
        while (m_connections.size() > target) {
            // The one that brought its last byte longest ago goes first.
            close_connection(**std::ranges::min_element(
                m_connections, {}, [](const auto& c) { return c->last_byte; }));
        }
        return {};
    }

    // Judges the requests the multi handle finished.
    Result<> collect() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const auto found = std::ranges::find_if(m_connections, [message](const auto& c) {
                return c->request->handle() == message->easy_handle;
            });
            if (found == m_connections.end()) {
                continue;
            }
            Connection& c = **found;
            auto status = c.request->finish(message->data.result);
            TRY_VOID(judge(c, std::move(status)));
            close_connection(c);
        }
        return {};
    }

    Result<> judge(Connection& c, Result<long> status) {
        if (c.reached_end || m_range_refused) {
            return {};
        }
        if (status) {
            if (!c.started) {
                // An empty body: only the status remains to be judged.
                auto started = start_body(c, *status);
                if (m_range_refused) {
                    return {};
                }
                TRY_VOID(started);
            }
            if (!m_segmented) {
                m_ended = true;
                if (m_job.size != 0 && c.position < m_job.size) {
                    return cut_short(c.request->url() + ": the body ended after " +
                                     std::to_string(c.position) + " of " +
                                     std::to_string(m_job.size) + " bytes");
                }
                return {};
            }
            if (m_ranges[c.range].complete()) {
                return {};
            }
            return retry(c, c.request->url() + ": the range ended early");
        }
        const auto* coded = status.error().first_coded();
        if (!coded || coded->message != "offline") {
            return fail(std::move(status.error()));  // a sink's failure: paused, damaged, a write
        }
        if (!m_segmented) {
            if (!c.started) {
                return fail(std::move(status.error()));  // "offline", with the client's message
            }
            // The response had begun: a lost connection or a time-out in the middle of the body.
            return cut_short(status.error().outermost().message);
        }
        return retry(c, status.error().outermost().message);
    }

    // A range whose connection ended before its end goes back to be fetched from where it
    // stopped; one that keeps ending without a byte ends the download.
    Result<> retry(const Connection& c, std::string how) {
        int& fruitless = m_fruitless[c.range];
        fruitless = c.received == 0 ? fruitless + 1 : 0;
        if (fruitless >= k_fruitless_tries) {
            return cut_short(std::move(how));
        }
        return {};
    }

    std::unexpected<Error> cut_short(std::string how) {
        return fail(Error::message(std::move(how)).coded_context("downloadCut", m_job.name));
    }

    bool finished() const {
        if (!m_segmented) {
            return m_ended;
        }
        return m_ranges.complete() && m_connections.empty();
    }

    // Every connection of the count has begun its body.
    bool warm() const {
        return m_connections.size() >= m_count.target() &&
               std::ranges::all_of(m_connections, [](const auto& c) { return c->started; });
    }

    // A connection silent for the stall time while others bring bytes, or left alone, gives its
    // range back to a new one.
    Result<> drop_stalled(Clock::time_point now) {
        if (!m_segmented) {
            return {};
        }
        const auto stall = m_site.connection_stall;
        for (const auto& c : m_connections) {
            if (now - c->last_byte < stall) {
                continue;
            }
            const bool others_flow = std::ranges::any_of(m_connections, [&](const auto& other) {
                return other.get() != c.get() && now - other->last_byte < stall &&
                       other->received > 0;
            });
            if (others_flow || m_connections.size() == 1) {
                const std::string how = c->request->url() + ": a connection brought nothing for " +
                                        std::to_string(stall.count()) + " ms";
                const bool fruitless =
                    c->received == 0 && ++m_fruitless[c->range] >= k_fruitless_tries;
                close_connection(*c);
                if (fruitless) {
                    return cut_short(how);
                }
                return {};  // one at a time: the list just changed
            }
        }
        return {};
    }

    // --- the body

    Result<> start_body(Connection& c, long status) {
        c.started = true;
        if (!c.probe) {
            if (status != 206) {
                return fail_message(c.request->url() + ": the site answered " +
                                    std::to_string(status) + " to a range request");
            }
            return {};
        }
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
            c.position = 0;
            m_ranges[0].next = 0;
        }
        curl_off_t length = -1;
        curl_easy_getinfo(c.request->handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const std::uint64_t announced = length > 0 ? static_cast<std::uint64_t>(length) : 0;
        if (announced > largest_file(m_job) - c.position) {
            return too_long(c.position + announced);
        }
        m_digest.emplace(std::move(m_resumed));
        m_hashed = c.position;
        m_total = std::max<std::uint64_t>(m_job.size != 0 ? m_job.size : c.position + announced, 1);
        TRY_VOID(open_file(c.position != 0 ? "r+b" : "wb"));
        m_limit = SpeedLimit(m_job.limit);
        // The rest is shared among more connections only where the site takes ranges and the
        // whole is known.
        m_segmented = m_job.size != 0 && announced == m_job.size - c.position &&
                      (status == 206 || accepts_ranges(c)) && m_site.download_connections > 1;
        return {};
    }

    static bool accepts_ranges(const Connection& c) {
        curl_header* header = nullptr;
        if (curl_easy_header(c.request->handle(), "Accept-Ranges", 0, CURLH_HEADER, -1, &header) !=
            CURLHE_OK) {
            return false;
        }
        return std::string_view(header->value) == "bytes";
    }

    Result<> receive(Connection& c, std::string_view chunk) {
        FileRange& range = m_ranges[c.range];
        const std::uint64_t room = range.end - c.position;
        if (!m_segmented && chunk.size() > room) {
            // Checked before writing: a body that runs on for ever never reaches the disk.
            return too_long(c.position + chunk.size());
        }
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), room));
        if (take != 0) {
            TRY_VOID(write_at(c.position, chunk.substr(0, take)));
            if (c.position == m_hashed) {
                m_digest->update(chunk.substr(0, take));
                m_hashed += take;
            }
            c.position += take;
            range.next = c.position;
            c.received += take;
            m_run_bytes += take;
            c.last_byte = Clock::now();
        }
        if (take < chunk.size() || (range.complete() && range.end < c.response_end)) {
            // The rest of this response belongs to another range.
            c.reached_end = true;
            return fail_message("the range is complete");
        }
        return {};
    }

    Result<> too_long(std::uint64_t bytes) {
        return std::unexpected(Error::coded("damaged", m_job.destination.filename().string())
                                   .context(m_job.url + ": the body brings " +
                                            std::to_string(bytes) + " bytes, more than " +
                                            std::to_string(largest_file(m_job))));
    }

    // Once bytes arrived, so that a pause always leaves the bytes of the first piece.
    Result<> check_paused() {
        if (m_run_bytes == 0 || !m_hooks.paused || !m_hooks.paused()) {
            return {};
        }
        if (m_split_before) {
            TRY_VOID(checkpoint());
        } else if (m_file) {
            std::fflush(m_file);
        }
        return fail_coded("paused");
    }

    void report(Clock::time_point now) {
        if (now - m_last_report > k_report_interval && m_digest) {
            emit(m_window.add(now, done()));
            m_last_report = now;
        }
    }

    std::uint64_t done() const { return m_segmented ? m_ranges.written() : m_ranges[0].next; }

    void emit(std::uint64_t speed) {
        if (m_hooks.progress) {
            m_hooks.progress(
                Progress{m_job.step, m_job.name, done(), m_total, speed, m_job.index, m_job.count});
        }
    }

    // --- the partial file

    std::filesystem::path part() const { return partial_path(m_job.destination); }

    Result<> open_file(const char* mode) {
        m_file = platform::open_c_file(part(), mode);
        if (!m_file) {
            return fail_system({errno, std::generic_category()}, "cannot write " + part().string());
        }
        return {};
    }

    Result<> write_at(std::uint64_t offset, std::string_view bytes) {
        if (offset != m_file_position && !platform::seek_c_file(m_file, offset)) {
            return fail_system({errno, std::generic_category()}, "cannot write " + part().string());
        }
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
            return fail_system({errno, std::generic_category()}, "cannot write " + part().string());
        }
        m_file_position = offset + bytes.size();
        return {};
    }

    // Feeds the digest the bytes written at the start of the file that it has not seen yet.
    Result<> hash_prefix() {
        if (!m_digest) {
            return {};
        }
        const std::uint64_t prefix = m_segmented ? m_ranges.prefix() : m_hashed;
        if (prefix <= m_hashed) {
            return {};
        }
        if (std::fflush(m_file) != 0) {
            return fail_system({errno, std::generic_category()}, "cannot write " + part().string());
        }
        if (!m_reader) {
            m_reader = platform::open_c_file(part(), "rb");
            if (!m_reader) {
                return fail_system({errno, std::generic_category()},
                                   "cannot read " + part().string());
            }
        }
        if (!platform::seek_c_file(m_reader, m_hashed)) {
            return fail_system({errno, std::generic_category()}, "cannot read " + part().string());
        }
        std::string block;
        while (m_hashed < prefix) {
            block.resize(
                static_cast<std::size_t>(std::min<std::uint64_t>(k_read_block, prefix - m_hashed)));
            if (std::fread(block.data(), 1, block.size(), m_reader) != block.size()) {
                return fail_system({errno, std::generic_category()},
                                   "cannot read " + part().string());
            }
            m_digest->update(block);
            m_hashed += block.size();
        }
        return {};
    }

    // Makes what the ranges say is written durable, then the ranges themselves.
    Result<> checkpoint() {
        m_last_checkpoint = Clock::now();
        if (!platform::sync_c_file(m_file)) {
            return fail_system({errno, std::generic_category()}, "cannot write " + part().string());
        }
        return write_ranges();
    }

    // Replaces the ranges file by a synced temporary one, so that it is the old list or the new
    // one, never half of one: either is true of the synced partial file.
    Result<> write_ranges() {
        const auto path = ranges_path(m_job.destination);
        auto temporary = path;
        temporary += ".new";
        const std::string text = m_ranges.write(m_job.sha256);
        std::FILE* file = platform::open_c_file(temporary, "wb");
        const bool written = file &&
                             std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                             platform::sync_c_file(file);
        const std::error_code failure{errno, std::generic_category()};
        if (file) {
            std::fclose(file);
        }
        if (!written) {
            return fail_system(failure, "cannot write " + temporary.string());
        }
        std::error_code error;
        std::filesystem::rename(temporary, path, error);
        if (error) {
            return fail_system(error, "cannot write " + path.string());
        }
        return {};
    }

    Result<> close_files() {
        if (m_reader) {
            std::fclose(m_reader);
            m_reader = nullptr;
        }
        if (!m_file) {
            return {};
        }
        const bool flushed = std::fflush(m_file) == 0;
        const std::error_code error{errno, std::generic_category()};
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!flushed || !closed) {
            return fail_system(error, "cannot write " + part().string());
        }
        return {};
    }

    const SiteConfig& m_site;
    const DownloadJob& m_job;
    const DownloadHooks& m_hooks;
    std::uint64_t m_offset;
    Sha256 m_resumed;
    FileRanges m_ranges;
    bool m_segmented;
    // The file is no longer one written stretch from its start: the ranges file tells.
    bool m_split_before;
    bool m_range_refused = false;
    bool m_ended = false;
    ConnectionCount m_count;
    std::unique_ptr<CURLM, MultiCleanup> m_multi;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::map<std::size_t, int> m_fruitless;

    std::FILE* m_file = nullptr;
    std::FILE* m_reader = nullptr;
    std::uint64_t m_file_position = ~std::uint64_t{0};
    // Hashed beside the receiving: the two together would otherwise bound the speed.
    std::optional<ThreadedSha256> m_digest;
    std::uint64_t m_hashed = 0;

    std::uint64_t m_total = 1;
    std::uint64_t m_run_bytes = 0;
    Clock::time_point m_last_report;
    Clock::time_point m_last_checkpoint;
    SpeedWindow m_window;
    SpeedLimit m_limit{0};
};

}  // namespace

std::filesystem::path ranges_path(const std::filesystem::path& destination) {
    auto path = destination;
    if (destination.has_extension()) {
        path.replace_extension("ranges");
    } else {
        path += ".ranges";
    }
    return path;
}

Result<TransferEnd> transfer(const SiteConfig& site, const DownloadJob& job,
                             const DownloadHooks& hooks, TransferStart start) {
    Transfer running(site, job, hooks, std::move(start));
    return running.run();
}

}  // namespace morvathen
