#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// The write end of a pipe to a child's standard input; closing it (at the latest when this is
// destroyed) is the child's sign to end.
class PipeToChild {
public:
    PipeToChild() = default;
    explicit PipeToChild(int end) : m_end(end) {}
    PipeToChild(PipeToChild&& other) noexcept;
    PipeToChild& operator=(PipeToChild&& other) noexcept;
    PipeToChild(const PipeToChild&) = delete;
    PipeToChild& operator=(const PipeToChild&) = delete;
    ~PipeToChild();

    void close();

private:
    int m_end = -1;
};

// A helper program of ours started with its standard input and output on pipes: the first line
// it writes says it is ready (or `first_line` says why it never came).
struct PipedChild {
    std::uint64_t process = 0;
    PipeToChild input;
    Result<std::string> first_line;
};

// Starts `program` with `arguments` and waits up to `limit` for its first line. Fails only when
// nothing was started; a child that started is in the answer, for its caller to watch and reap.
Result<PipedChild> start_piped_child(const std::filesystem::path& program,
                                     const std::vector<std::string>& arguments,
                                     std::chrono::milliseconds limit);

}  // namespace morvathen::platform
