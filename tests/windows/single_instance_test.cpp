#include <windows.h>

#include <chrono>
#include <thread>

#include "app/platform/process_control.hpp"
#include "app/platform/single_instance.hpp"
#include "app/platform/windows/instance_names.hpp"
#include "app/platform/windows/wide.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;

std::string test_app_id(const char* what) {
    return std::string("example.morvathen.") + what + "-" + std::to_string(GetCurrentProcessId());
}

std::unique_ptr<platform::Process> start_claim(const std::string& app_id,
                                               const std::string& request = "") {
    auto started = platform::make_process_control()->start(
        {.program = windows_tests::own_program(),
         .arguments = {"--child", "claim", app_id, request}});
    return started ? std::move(*started) : nullptr;
}

WINDOWS_TEST(SecondCopyAsksTheFirstToRaiseAndStepsBack) {
    const std::string app_id = test_app_id("instance");
    auto first = platform::claim_single_instance(app_id);
    CHECK(first.has_value() && *first);
    if (!first || !*first) {
        return;
    }
    CHECK_EQ((*first)->request_fd(), -1);
    int raised = 0;
    std::string request = "none";
    const auto serve = [&](std::string_view text) {
        ++raised;
        request = text;
    };
    (*first)->serve_request(serve);  // nobody asked: returns at once
    CHECK_EQ(raised, 0);

    auto second = start_claim(app_id, "play coldspire");
    CHECK(second != nullptr);
    if (!second) {
        return;
    }
    // Serve as the shell's timer would until the second copy has had its answer.
    const platform::windows::Handle child(
        OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(second->id())));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WaitForSingleObject(child.get(), 0) == WAIT_TIMEOUT &&
           std::chrono::steady_clock::now() < give_up) {
        (*first)->serve_request(serve);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto code = second->wait();
    CHECK(code.has_value() && *code == 0);  // 0: another copy answered
    CHECK_EQ(raised, 1);
    CHECK_EQ(request, std::string("play coldspire"));

    // Once the first copy has ended, the next one is the only one again.
    first->reset();
    auto third = start_claim(app_id);
    CHECK(third != nullptr);
    if (third) {
        const auto third_code = third->wait();
        CHECK(third_code.has_value() && *third_code == 1);  // 1: it holds the lock itself
    }
}

WINDOWS_TEST(SingleInstanceRefusesAPipeThatAnotherProgramMadeFirst) {
    const std::string app_id = test_app_id("squatted");
    const platform::windows::Handle squatter(
        CreateNamedPipeW(platform::windows::instance_pipe_name(app_id).c_str(), PIPE_ACCESS_INBOUND,
                         PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr));
    CHECK(squatter.valid());
    const auto claimed = platform::claim_single_instance(app_id);
    CHECK(!claimed.has_value());
    if (!claimed) {
        CHECK_EQ(claimed.error().outermost().message, std::string("cannot make the instance pipe"));
    }
}

}  // namespace
