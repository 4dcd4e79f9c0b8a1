#include "app/platform/device_name.hpp"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "core/account/device_name.hpp"
#include "core/basics/utf16.hpp"
#include "core/basics/utf8.hpp"

namespace morvathen::platform {

namespace {

std::string host_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0' || !is_valid_utf8(name)) {
        return "Linux";
    }
    return name;
}

}  // namespace

std::string device_name() {
    std::optional<std::string_view> computer_name;
    if (const char* value = std::getenv("COMPUTERNAME")) {
        computer_name = value;
    }
    return device_name_from(computer_name, host_name());
}

}  // namespace morvathen::platform
