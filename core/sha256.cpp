#include "core/sha256.hpp"

#include <openssl/evp.h>

#include <cctype>
#include <fstream>
#include <vector>

namespace morvathen {

struct Sha256::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {
    EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr);
}
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::update(std::span<const std::byte> bytes) {
    EVP_DigestUpdate(m_state->context, bytes.data(), bytes.size());
}

void Sha256::update(std::string_view bytes) {
    EVP_DigestUpdate(m_state->context, bytes.data(), bytes.size());
}

std::array<std::uint8_t, 32> Sha256::finish() {
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_state->context, digest.data(), &length);
    EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr);
    return digest;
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
