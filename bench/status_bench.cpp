// Times the status command on a game folder whose realm names the archives found in its Data
// folder, with a manifest that lists them as current: first with no digest cache (every archive
// is hashed), then warm (nothing changed: metadata only). The archives must have been written
// a few seconds before, or the cache rightly declines to keep their digests.
// Usage: morvathen-bench-status GAME_DIR DATA_DIR ARCHIVE... [--runs N]
// Prints: cold seconds, median warm seconds, pending steps.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/snapshot.hpp"
#include "bench/no_events.hpp"
#include "core/basics/sha256.hpp"

int main(int argc, char** argv) {
    using namespace morvathen;
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s GAME_DIR DATA_DIR ARCHIVE... [--runs N]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path game = argv[1];
    const std::filesystem::path data = argv[2];
    int runs = 3;
    std::vector<std::string> archives;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
            runs = std::stoi(argv[++i]);
        } else {
            archives.emplace_back(argv[i]);
        }
    }

    SiteData site;
    site.feed.realmlist = "logon.morvathen.example";
    site.feed.realms = {RealmDef{.id = "morvathen", .name = "Morvathen", .patches = archives}};
    site.manifest = PatchManifest{};
    for (const auto& name : archives) {
        auto digest = sha256_file_hex(game / "Data" / name);
        if (!digest) {
            std::fprintf(stderr, "%s\n", digest.error().chain_text().c_str());
            return 1;
        }
        (*site.manifest)[name] = PatchFeed{.version = "1", .sha256 = *digest, .size = 0};
    }
    Prefs prefs;
    prefs.game_dir = game.string();
    NoEvents events;
    App app(make_site_config("https://morvathen.example"),
            std::make_unique<AppState>(data / "prefs.json", data / "launcher.log", prefs, site),
            Platform{}, nullptr, events);

    // Each run starts without the cache a previous run of this program left.
    std::filesystem::remove(app.state().digests().file());
    std::vector<double> times;
    std::size_t pending = 0;
    for (int run = 0; run <= runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        auto snapshot = snapshot_reply(app);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!snapshot) {
            std::fprintf(stderr, "%s\n", snapshot.error().full_text().c_str());
            return 1;
        }
        pending = (*snapshot)["pending"].size();
        times.push_back(took.count());
    }
    const double cold = times.front();
    std::vector<double> warm(times.begin() + 1, times.end());
    std::ranges::sort(warm);
    std::printf("%.6f %.6f pending=%zu\n", cold, warm[warm.size() / 2], pending);
    return 0;
}
