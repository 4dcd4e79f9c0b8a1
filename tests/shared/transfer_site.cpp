#include "tests/shared/transfer_site.hpp"

namespace morvathen::test::transfer_site {

std::string file_content() {
    std::string bytes(k_size, '\0');
    std::uint32_t state = 2463534242u;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xff);
    }
    return bytes;
}

std::string damaged_content() {
    auto bytes = file_content();
    bytes[k_size / 2] = static_cast<char>(bytes[k_size / 2] ^ 0x20);
    return bytes;
}

std::vector<Entry> release_entries() {
    std::string repeated;
    for (int line = 0; line < 2000; ++line) {
        repeated += "line " + std::to_string(line) + " of a text that deflates well\n";
    }
    return {
        {"Morvathen.exe", file_content().substr(0, 4096), false},
        {"readme.txt", repeated, true},
        {"assets/page.html", "<!doctype html><title>page</title>", true},
    };
}

}  // namespace morvathen::test::transfer_site
