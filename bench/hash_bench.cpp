// Hashes one file the way the launcher's currency checks do and prints the best of a few runs.
// Usage: morvathen-bench-hash FILE [BLOCK_BYTES] [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/basics/sha256.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [BLOCK_BYTES] [RUNS]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    const std::size_t block = argc > 2 ? std::stoul(argv[2]) : 0;
    const int runs = argc > 3 ? std::stoi(argv[3]) : 3;
    double best = 1e30;
    std::string digest;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        auto hashed =
            block == 0 ? morvathen::sha256_file_hex(file) : morvathen::sha256_file_hex(file, block);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!hashed) {
            std::fprintf(stderr, "%s\n", hashed.error().chain_text().c_str());
            return 1;
        }
        digest = *hashed;
        best = std::min(best, took.count());
    }
    std::printf("%.6f %s\n", best, digest.c_str());
    return 0;
}
