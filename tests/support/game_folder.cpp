#include "tests/support/game_folder.hpp"

#include <fstream>
#include <random>
#include <sstream>

namespace morvathen::test {

TempFolder::TempFolder() {
    std::random_device random;
    std::ostringstream name;
    name << "morvathen-test-" << std::hex << random() << random();
    m_path = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void write_file(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "<missing>";
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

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

}  // namespace morvathen::test
