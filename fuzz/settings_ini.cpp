// The mod's settings file: reading it, and setting values in it.
#include "core/duskglass/set_values.hpp"
#include "core/duskglass/settings_text.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto parts = fuzz::parts_of(fuzz::text_of(data, size), 3);
    (void)duskglass::parse_settings(parts[0]);
    const duskglass::SettingPairs pairs{{std::string(parts[1]), std::string(parts[2])}};
    (void)duskglass::parse_settings(duskglass::set_values_in_text(parts[0], pairs));
    return 0;
}
