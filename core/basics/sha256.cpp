#include "core/basics/sha256.hpp"

#include <cctype>
#include <fstream>
#include <vector>

namespace morvathen {

void Sha256::update(std::string_view bytes) {
    update(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

std::string Sha256::finish_hex() {
    return to_hex(finish());
}

std::string to_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (auto byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 digest;
    digest.update(bytes);
    return digest.finish_hex();
}

Result<> Sha256::update_from_file(const std::filesystem::path& path, std::size_t block_size) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail_system(std::make_error_code(std::errc::no_such_file_or_directory),
                           "cannot read " + path.string());
    }
    std::vector<char> block(block_size);
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = file.gcount();
        if (count > 0) {
            update(std::string_view(block.data(), static_cast<std::size_t>(count)));
        }
    }
    if (file.bad()) {
        return fail_system(std::make_error_code(std::errc::io_error),
                           "cannot read " + path.string());
    }
    return {};
}

Result<std::string> sha256_file_hex(const std::filesystem::path& path, std::size_t block_size) {
    Sha256 digest;
    TRY_VOID(digest.update_from_file(path, block_size));
    return digest.finish_hex();
}

bool same_digest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace morvathen
