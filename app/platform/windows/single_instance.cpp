#include "app/platform/single_instance.hpp"

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/platform/instance_request.hpp"
#include "app/platform/windows/instance_names.hpp"
#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

namespace windows {

std::wstring instance_mutex_name(const std::string& app_id) {
    return L"Local\\" + wide(app_id) + L".instance";
}

std::wstring instance_pipe_name(const std::string& app_id) {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return L"\\\\.\\pipe\\" + wide(app_id) + L".instance." + std::to_wstring(session);
}

}  // namespace windows

namespace {

constexpr std::string_view k_served = "raised\n";
// As on Linux: the first copy may still be starting and serves requests once its window exists.
constexpr auto k_answer_wait = std::chrono::seconds(15);
constexpr auto k_connect_wait = std::chrono::seconds(5);
// The asking copy writes its request as soon as it is connected.
constexpr DWORD k_request_wait_ms = 1000;

// The user a process runs as, or nothing when the system does not tell us.
std::optional<std::vector<std::byte>> process_user(HANDLE process) {
    HANDLE raw_token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw_token)) {
        return std::nullopt;
    }
    const windows::Handle token(raw_token);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<std::byte> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
        return std::nullopt;
    }
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    if (!IsValidSid(sid)) {
        return std::nullopt;
    }
    const auto* first = static_cast<const std::byte*>(sid);
    return std::vector<std::byte>(first, first + GetLengthSid(sid));
}

bool same_user_as_us(HANDLE pipe) {
    ULONG peer_id = 0;
    if (!GetNamedPipeClientProcessId(pipe, &peer_id)) {
        return false;
    }
    const windows::Handle peer(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, peer_id));
    if (!peer.valid()) {
        return false;
    }
    const auto theirs = process_user(peer.get());
    const auto ours = process_user(GetCurrentProcess());
    return theirs && ours && *theirs == *ours;
}

// Waits for an overlapped transfer started on `handle` up to `limit_ms`, cancelling it then;
// answers the bytes it moved.
DWORD finish_transfer(HANDLE handle, OVERLAPPED& transfer, BOOL started, DWORD limit_ms) {
    DWORD count = 0;
    if (!started && GetLastError() != ERROR_IO_PENDING) {
        return 0;
    }
    if (WaitForSingleObject(transfer.hEvent, limit_ms) != WAIT_OBJECT_0) {
        CancelIoEx(handle, &transfer);
    }
    if (!GetOverlappedResult(handle, &transfer, &count, TRUE)) {
        return 0;
    }
    return count;
}

// The request line a peer writes right after connecting.
std::string read_request(HANDLE pipe, HANDLE event) {
    return read_request_line(
        [pipe, event](std::span<char> buffer, std::chrono::milliseconds left) -> std::size_t {
            OVERLAPPED read{};
            read.hEvent = event;
            ResetEvent(event);
            const BOOL started =
                ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &read);
            return finish_transfer(pipe, read, started, static_cast<DWORD>(left.count()));
        },
        std::chrono::milliseconds(k_request_wait_ms));
}

class PipeInstanceLock final : public InstanceLock {
public:
    PipeInstanceLock(windows::Handle mutex, windows::Handle pipe, windows::Handle connected)
        : m_mutex(std::move(mutex)), m_pipe(std::move(pipe)), m_connected(std::move(connected)) {
        listen();
    }

    ~PipeInstanceLock() override {
        if (m_waiting) {
            CancelIoEx(m_pipe.get(), &m_overlapped);
            DWORD ignored = 0;
            GetOverlappedResult(m_pipe.get(), &m_overlapped, &ignored, TRUE);
        }
    }

    // Windows has no descriptor to watch: the shell calls serve_request from a timer of its
    // message loop, and the call returns at once when nobody asked.
    int request_fd() const override { return -1; }

    void serve_request(const std::function<void(std::string_view)>& serve) override {
        if (m_waiting) {
            DWORD ignored = 0;
            if (!GetOverlappedResult(m_pipe.get(), &m_overlapped, &ignored, FALSE)) {
                if (GetLastError() == ERROR_IO_INCOMPLETE) {
                    return;
                }
                listen_again();
                return;
            }
            m_waiting = false;
        }
        if (same_user_as_us(m_pipe.get())) {
            serve(read_request(m_pipe.get(), m_connected.get()));
            OVERLAPPED write{};
            write.hEvent = m_connected.get();
            ResetEvent(write.hEvent);
            // The asking copy waits for this line and reads it at once; a gone peer is no
            // concern of ours.
            const BOOL started = WriteFile(m_pipe.get(), k_served.data(),
                                           static_cast<DWORD>(k_served.size()), nullptr, &write);
            if (finish_transfer(m_pipe.get(), write, started, 1000) > 0) {
                FlushFileBuffers(m_pipe.get());
            }
        }
        listen_again();
    }

private:
    void listen() {
        m_overlapped = {};
        m_overlapped.hEvent = m_connected.get();
        ResetEvent(m_connected.get());
        if (ConnectNamedPipe(m_pipe.get(), &m_overlapped)) {
            m_waiting = false;
            return;
        }
        switch (GetLastError()) {
            case ERROR_IO_PENDING:
                m_waiting = true;
                break;
            case ERROR_PIPE_CONNECTED:  // a peer came between creating and connecting
                m_waiting = false;
                SetEvent(m_connected.get());
                break;
            default:
                m_waiting = false;
                break;
        }
    }

    void listen_again() {
        DisconnectNamedPipe(m_pipe.get());
        listen();
    }

    windows::Handle m_mutex;
    windows::Handle m_pipe;
    windows::Handle m_connected;
    OVERLAPPED m_overlapped{};
    bool m_waiting = false;
};

// Sends the running copy the request, asking it to raise its window, and waits until it says
// it did (or gives up).
void ask_to_raise(const std::wstring& pipe_name, std::string_view request) {
    const auto give_up = std::chrono::steady_clock::now() + k_connect_wait;
    windows::Handle peer;
    while (true) {
        peer = windows::Handle(CreateFileW(pipe_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
        if (peer.valid()) {
            break;
        }
        // The other copy holds the mutex but may not have made its pipe yet, or serves another.
        if (std::chrono::steady_clock::now() > give_up) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const windows::Handle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done.valid()) {
        return;
    }
    const std::string line = std::string(request.substr(0, k_largest_instance_request)) + "\n";
    OVERLAPPED write{};
    write.hEvent = done.get();
    const BOOL written =
        WriteFile(peer.get(), line.data(), static_cast<DWORD>(line.size()), nullptr, &write);
    (void)finish_transfer(peer.get(), write, written, k_request_wait_ms);

    char answer[16];
    OVERLAPPED read{};
    read.hEvent = done.get();
    ResetEvent(done.get());
    const BOOL started = ReadFile(peer.get(), answer, sizeof answer, nullptr, &read);
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(k_answer_wait);
    (void)finish_transfer(peer.get(), read, started, static_cast<DWORD>(limit.count()));
}

}  // namespace

Result<std::unique_ptr<InstanceLock>> claim_single_instance(const std::string& app_id,
                                                            std::string_view request) {
    const std::wstring mutex_name = windows::instance_mutex_name(app_id);
    const std::wstring pipe_name = windows::instance_pipe_name(app_id);
    windows::Handle mutex(CreateMutexW(nullptr, FALSE, mutex_name.c_str()));
    if (!mutex.valid()) {
        return fail_system(windows::last_error(), "cannot make the instance mutex");
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        ask_to_raise(pipe_name, request);
        return nullptr;
    }
    // The first instance of the name, so that a program that took the name before us cannot
    // receive our requests; remote clients are refused.
    windows::Handle pipe(
        CreateNamedPipeW(pipe_name.c_str(),
                         PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                         PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 64,
                         static_cast<DWORD>(k_largest_instance_request + 1), 0, nullptr));
    if (!pipe.valid()) {
        return fail_system(windows::last_error(), "cannot make the instance pipe");
    }
    windows::Handle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!connected.valid()) {
        return fail_system(windows::last_error(), "cannot make the instance event");
    }
    return std::make_unique<PipeInstanceLock>(std::move(mutex), std::move(pipe),
                                              std::move(connected));
}

}  // namespace morvathen::platform
