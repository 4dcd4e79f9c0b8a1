#include "core/duskglass/value_encoding.hpp"

#include <array>
#include <charconv>

namespace morvathen::duskglass {

namespace {

std::string decimal_text(double number) {
    // Fixed notation without a precision is the shortest text that reads back to the same value,
    // and never uses an exponent the mod would not read.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                            std::chars_format::fixed);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace

std::optional<std::string> settings_value_text(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? "1" : "0";
    }
    if (value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return std::to_string(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        return decimal_text(value.get<double>());
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return std::nullopt;
}

}  // namespace morvathen::duskglass
