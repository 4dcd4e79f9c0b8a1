// Downloads one file from a loopback HTTPS server through the launcher's engine, hashing
// included, and prints the seconds taken and the peak resident memory.
//   morvathen-bench-download <url> <ca-file> <size> <sha256> <destination>
#include <sys/resource.h>

#include <chrono>
#include <iostream>

#include "app/downloads/download.hpp"

int main(int argc, char** argv) {
    using namespace morvathen;
    if (argc != 6) {
        std::cerr
            << "usage: morvathen-bench-download <url> <ca-file> <size> <sha256> <destination>\n";
        return 2;
    }
    const std::string url = argv[1];
    const std::filesystem::path destination = argv[5];
    const auto site = make_site_config(url.substr(0, url.find('/', 8)), argv[2]);
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = download(site,
                                  {.url = url,
                                   .destination = destination,
                                   .size = std::stoull(argv[3]),
                                   .sha256 = argv[4],
                                   .step = "patch",
                                   .name = destination.filename().string()},
                                  {});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!outcome) {
        std::cerr << outcome.error().chain_text() << "\n";
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << took.count() << " " << usage.ru_maxrss << "\n";
    return 0;
}
