#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvathen::crash {

// One completed system call as `strace -f -y -xx` prints it: an interrupted call
// ("<unfinished ...>") is joined with its "<... resumed>" line and takes effect at the latter.
struct Call {
    int pid = 0;
    std::string name;
    std::vector<std::string> args;  // each argument's text as printed
    std::string result;             // the text after " = "
    long long value = -1;           // the result as a number; negative when the call failed
};

// Reads a whole trace; lines that are no call (signals, exits) are skipped.
std::vector<Call> read_trace(std::istream& in);

// The bytes of a quoted string argument ("\x41\x42" with -xx), or none when it is not one.
std::optional<std::string> quoted_bytes(std::string_view arg);

// The path -y prints after a descriptor or AT_FDCWD ("3</tmp/a>", hex-escaped with -xx), or none.
std::optional<std::string> annotated_path(std::string_view arg);

// The number before a descriptor's annotation ("3</tmp/a>" gives 3); AT_FDCWD gives -100.
std::optional<long long> leading_number(std::string_view arg);

// The elements of a printed array or structure ("[a, {b, c}]" gives "a" and "{b, c}").
std::vector<std::string> split_list(std::string_view text);

}  // namespace morvathen::crash
