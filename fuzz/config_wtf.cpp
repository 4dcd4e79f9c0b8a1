// The client's Config.wtf: reading a value and setting one.
#include "core/game_folder/config_wtf.hpp"
#include "core/basics/text.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto parts = fuzz::parts_of(fuzz::text_of(data, size), 2);
    ConfigText config(parts[0]);
    (void)config.value("realmName");
    (void)config.value("accountName");
    // Values are read back trimmed of ASCII white space.
    if (is_config_value(parts[1]) && trim_ascii(parts[1]) == parts[1]) {
        config.set("realmName", parts[1]);
        // A value written is the value read back.
        if (ConfigText(config.text()).value("realmName") != std::string(parts[1])) {
            __builtin_trap();
        }
    }
    return 0;
}
