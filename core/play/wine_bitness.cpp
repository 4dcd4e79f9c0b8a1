#include "core/play/wine_bitness.hpp"

#include <array>

namespace morvathen {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::uint8_t, 4> k_elf = {0x7F, 'E', 'L', 'F'};

}  // namespace

ProgramKind program_kind(std::span<const std::uint8_t> head) {
    if (head.size() >= 5 && std::equal(k_elf.begin(), k_elf.end(), head.begin())) {
        switch (head[4]) {
            case 1:
                return ProgramKind::elf32;
            case 2:
                return ProgramKind::elf64;
            default:
                return ProgramKind::other;
        }
    }
    if (head.size() >= 2 && head[0] == '#' && head[1] == '!') {
        return ProgramKind::script;
    }
    return ProgramKind::other;
}

Wine32 wine_runs_32bit(const fs::path& program, const WineProbe& probe) {
    const auto loader_runs = [&](const fs::path& loader) {
        return probe.runs(loader) ? Wine32::runs : Wine32::refused;
    };
    switch (probe.kind(program)) {
        case ProgramKind::elf32:
            return loader_runs(program);
        case ProgramKind::elf64:
            // wine64 is the 64-bit half of a split build; a 64-bit `wine` is a WoW64 build.
            return program.filename() == "wine64" ? Wine32::missing : Wine32::runs;
        case ProgramKind::script: {
            // Debian's wrapper: its loaders sit in ../lib/wine, the 32-bit one named `wine`.
            const fs::path loaders = program.parent_path().parent_path() / "lib/wine";
            if (probe.kind(loaders / "wine64") == ProgramKind::missing &&
                probe.kind(loaders / "wine") == ProgramKind::missing) {
                return Wine32::runs;  // some other wrapper
            }
            const fs::path loader = loaders / "wine";
            if (probe.kind(loader) != ProgramKind::elf32) {
                return Wine32::missing;
            }
            return loader_runs(loader);
        }
        case ProgramKind::missing:
        case ProgramKind::other:
            return Wine32::runs;
    }
    return Wine32::runs;
}

}  // namespace morvathen
