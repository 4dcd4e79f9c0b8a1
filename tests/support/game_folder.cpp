#include "tests/support/game_folder.hpp"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace morvathen::test {

namespace {

void put_u32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::string executable_bytes(std::optional<FileVersion> version, std::size_t tail) {
    std::string bytes = "MZ" + std::string(200, '\x90');
    if (!version) {
        return bytes;
    }
    std::string block;
    put_u32(block, 0xFEEF04BD);
    put_u32(block, 0x00010000);
    put_u32(block, static_cast<std::uint32_t>(version->major) << 16 | version->minor);
    put_u32(block, static_cast<std::uint32_t>(version->patch) << 16 | version->build);
    block += std::string(48, '\0');
    return bytes + block.substr(0, tail);
}

void make_client(const std::filesystem::path& folder, const ClientOptions& options) {
    write_file(folder / "Wow.exe", executable_bytes(options.version));
    if (options.lichking) {
        write_file(folder / "Data" / "lichking.MPQ", "MPQ");
    }
    if (!options.locale.empty()) {
        write_file(folder / "Data" / options.locale / ("locale-" + options.locale + ".MPQ"), "MPQ");
    }
}

std::vector<std::string> names_any_case(const std::filesystem::path& folder,
                                        std::string_view name) {
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        });
        return text;
    };
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (lower(entry) == lower(std::string(name))) {
            names.push_back(entry);
        }
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace morvathen::test
