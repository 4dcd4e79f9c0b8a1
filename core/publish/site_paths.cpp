#include "core/publish/site_paths.hpp"

#include "core/basics/file_name.hpp"

namespace morvathen::publish {

namespace {

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hex_value(text[i + 1]);
        const int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

std::string mod_record_path(std::string_view channel) {
    const std::string name = channel == k_stable_channel ? "latest" : std::string(channel);
    return std::string(k_mod_folder) + name + ".json";
}

std::string site_address(std::string_view base, std::string_view site_path) {
    static constexpr char k_digits[] = "0123456789ABCDEF";
    std::string address(base);
    address += '/';
    for (const char c : site_path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || is_unreserved(byte)) {
            address += c;
        } else {
            address += '%';
            address += k_digits[byte >> 4];
            address += k_digits[byte & 0xF];
        }
    }
    return address;
}

std::optional<std::string> site_path_of(std::string_view base, std::string_view address) {
    if (!address.starts_with(base) || address.substr(base.size(), 1) != "/") {
        return std::nullopt;
    }
    std::string_view path = address.substr(base.size() + 1);
    path = path.substr(0, path.find_first_of("?#"));
    const auto decoded = percent_decoded(path);
    if (!decoded) {
        return std::nullopt;
    }
    const auto normal = normal_relative_path(*decoded);
    // A path that only reads the same once normalised ("a//b") is not one this site wrote.
    if (!normal || *normal != *decoded) {
        return std::nullopt;
    }
    return normal;
}

std::optional<std::string> origin_of(std::string_view address) {
    constexpr std::string_view k_scheme = "https://";
    if (!address.starts_with(k_scheme)) {
        return std::nullopt;
    }
    const auto end = address.find('/', k_scheme.size());
    const auto origin = address.substr(0, end);
    if (origin.size() == k_scheme.size()) {
        return std::nullopt;
    }
    return std::string(origin);
}

}  // namespace morvathen::publish
