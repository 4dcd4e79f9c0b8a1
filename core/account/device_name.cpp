#include "core/account/device_name.hpp"

#include "core/basics/utf16.hpp"
#include "core/basics/utf8.hpp"

namespace morvathen {

std::string device_name_from(std::optional<std::string_view> computer_name,
                             std::string_view fallback) {
    if (computer_name && is_valid_utf8(*computer_name)) {
        return std::string(*computer_name);
    }
    return std::string(fallback);
}

}  // namespace morvathen
