#include "tests/support/duskglass_folder.hpp"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "core/duskglass/mod_version.hpp"

namespace morvathen::test {

namespace {

void put_word(std::string& bytes, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

std::string library_with_version(std::uint16_t major, std::uint16_t minor, std::uint16_t patch,
                                 std::uint16_t build) {
    std::string bytes = "MZ stand-in library";
    bytes.append(64, '\0');
    put_word(bytes, 0xFEEF04BDu);  // signature
    put_word(bytes, 0x00010000u);  // structure version
    put_word(bytes, 0x00090008u);  // file version: deliberately not the product version
    put_word(bytes, 0x00070006u);
    put_word(bytes, (std::uint32_t{major} << 16) | minor);
    put_word(bytes, (std::uint32_t{patch} << 16) | build);
    bytes.append(32, '\0');
    return bytes;
}

DuskglassFolder::DuskglassFolder() {
    static std::atomic<int> counter{0};
    // Several test processes run at once: a random part keeps their folders apart.
    static const unsigned run = std::random_device{}();
    m_root = std::filesystem::temp_directory_path() /
             ("morvathen-dusk-" + std::to_string(run) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root);
}

DuskglassFolder::~DuskglassFolder() {
    std::error_code ignored;
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_root, ignored);
}

void DuskglassFolder::write(std::string_view relative, std::string_view bytes) const {
    const auto path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write test file " + path.string());
    }
}

std::string DuskglassFolder::read(std::string_view relative) const {
    std::ifstream file(m_root / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool DuskglassFolder::has(std::string_view relative) const {
    return std::filesystem::exists(m_root / relative);
}

void DuskglassFolder::install_mod(std::string_view version, std::string_view settings) const {
    const auto parsed = duskglass::parse_mod_version(version).value();
    const auto& p = parsed.parts;
    write("version.dll", "proxy");
    write("MistShade.dll",
          library_with_version(static_cast<std::uint16_t>(p[0]), static_cast<std::uint16_t>(p[1]),
                               static_cast<std::uint16_t>(p[2]), static_cast<std::uint16_t>(p[3])));
    write("MistShade.ini", settings);
}

}  // namespace morvathen::test
