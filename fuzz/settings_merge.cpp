// The three-way merge of the mod's settings file at an update: pristine, current, new.
#include "core/duskglass/settings_merge.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto parts = fuzz::parts_of(fuzz::text_of(data, size), 3);
    (void)duskglass::merge_settings(std::string(parts[0]), parts[1], parts[2]);
    (void)duskglass::merge_settings(std::nullopt, parts[1], parts[2]);
    return 0;
}
