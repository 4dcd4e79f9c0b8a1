#include "core/play/wine_builds.hpp"

#include <algorithm>
#include <set>

namespace morvathen {

namespace {

namespace fs = std::filesystem;

// Where the game managers keep their builds, below the home folder, and what each holds.
struct BuildFolder {
    std::string_view folder;
    std::string_view kind;
    std::string_view name_prefix;  // only builds whose folder name starts so (Steam's own tools)
};

constexpr BuildFolder k_build_folders[] = {
    {".local/share/lutris/runners/wine", "wine", ""},
    {".var/app/net.lutris.Lutris/data/lutris/runners/wine", "wine", ""},
    {".local/share/bottles/runners", "wine", ""},
    {".var/app/com.usebottles.bottles/data/bottles/runners", "wine", ""},
    {".config/heroic/tools/wine", "wine", ""},
    {".var/app/com.heroicgameslauncher.hgl/config/heroic/tools/wine", "wine", ""},
    {".PlayOnLinux/wine/linux-amd64", "wine", ""},
    {".PlayOnLinux/wine/linux-x86", "wine", ""},
    {".config/heroic/tools/proton", "proton", ""},
    {".var/app/com.heroicgameslauncher.hgl/config/heroic/tools/proton", "proton", ""},
    {".local/share/Steam/compatibilitytools.d", "proton", ""},
    {".steam/root/compatibilitytools.d", "proton", ""},
    {".steam/steam/compatibilitytools.d", "proton", ""},
    {".var/app/com.valvesoftware.Steam/data/Steam/compatibilitytools.d", "proton", ""},
    {".local/share/Steam/steamapps/common", "proton", "Proton"},
    {".steam/steam/steamapps/common", "proton", "Proton"},
    {".var/app/com.valvesoftware.Steam/data/Steam/steamapps/common", "proton", "Proton"},
};

// The program inside a build: Wine builds hold bin/, Proton builds files/ (dist/ before 5.13).
std::optional<fs::path> program_in(const fs::path& build, std::string_view kind,
                                   const ProgramExists& exists) {
    std::vector<fs::path> candidates;
    if (kind == "proton") {
        candidates = {build / "files/bin/wine", build / "dist/bin/wine", build / "files/bin/wine64",
                      build / "dist/bin/wine64"};
    } else {
        candidates = {build / "bin/wine", build / "bin/wine64"};
    }
    for (const auto& candidate : candidates) {
        if (exists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::vector<fs::path> subfolders(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            found.push_back(it->path());
        }
    }
    std::ranges::sort(found);
    return found;
}

// Links (~/.steam/root to ~/.local/share/Steam, a build linked into two managers) lead to the
// same program.
std::string identity(const fs::path& program) {
    std::error_code error;
    const auto real = fs::weakly_canonical(program, error);
    return error ? program.lexically_normal().string() : real.string();
}

}  // namespace

std::vector<WineBuild> find_wine_builds(const fs::path& home, std::string_view path_variable,
                                        const ProgramExists& exists) {
    std::vector<WineBuild> builds;
    std::set<std::string> seen;
    const auto add = [&](WineBuild build) {
        if (seen.insert(identity(build.program)).second) {
            builds.push_back(std::move(build));
        }
    };
    if (auto wine = system_wine(path_variable, exists)) {
        add({.kind = "system", .name = wine->string(), .program = *wine});
    }
    if (home.empty()) {
        return builds;
    }
    for (const auto& place : k_build_folders) {
        for (const auto& build : subfolders(home / place.folder)) {
            const std::string name = build.filename().string();
            if (!name.starts_with(place.name_prefix)) {
                continue;
            }
            if (auto program = program_in(build, place.kind, exists)) {
                add({.kind = std::string(place.kind), .name = name, .program = *program});
            }
        }
    }
    return builds;
}

Json write_record(const WineBuild& build) {
    return Json{{"kind", build.kind}, {"name", build.name}, {"path", build.program.string()}};
}

}  // namespace morvathen
