#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace morvathen {

// What a file holds, as far as starting it goes.
enum class ProgramKind { missing, elf32, elf64, script, other };

// The kind from a file's first bytes.
ProgramKind program_kind(std::span<const std::uint8_t> head);

struct WineProbe {
    std::function<ProgramKind(const std::filesystem::path&)> kind;
    // Whether this system runs the 32-bit loader at all (it may refuse with "Exec format error").
    std::function<bool(const std::filesystem::path&)> runs;
};

// Whether a Wine can run a 32-bit Windows program, and if not, why.
enum class Wine32 {
    runs,     // it can, or the program is no Wine the launcher knows (the benefit of the doubt)
    missing,  // no 32-bit loader: wine32 is not installed (or wine64 was chosen)
    refused,  // a 32-bit loader is there, but this system does not run 32-bit programs
};

// Whether the Wine started through `program` can run a 32-bit Windows program: a 32-bit loader
// that this system runs (Debian's /usr/bin/wine script takes /usr/lib/wine/wine, a build's
// bin/wine is its own loader), or a 64-bit `wine` that runs both itself (a WoW64 build).
Wine32 wine_runs_32bit(const std::filesystem::path& program, const WineProbe& probe);

}  // namespace morvathen
