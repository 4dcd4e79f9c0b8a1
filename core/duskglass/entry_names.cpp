#include "core/duskglass/entry_names.hpp"

#include <algorithm>
#include <array>

#include "core/basics/blocked_type.hpp"
#include "core/basics/file_name.hpp"
#include "core/basics/text.hpp"

namespace morvathen::duskglass {

namespace {

constexpr std::array<std::string_view, 5> k_program_files = {
    "version.dll", "MistShade.dll", "Duskglass/lamp_extract.exe", "Duskglass-Setup.cmd",
    "Duskglass-Uninstall.cmd"};

}  // namespace

std::string normalise_entry_name(std::string_view name) {
    std::string normalised(name);
    std::ranges::replace(normalised, '\\', '/');
    const auto first = normalised.find_first_not_of('/');
    return first == std::string::npos ? std::string() : normalised.substr(first);
}

bool is_program_file(std::string_view name) {
    return std::ranges::find(k_program_files, name) != k_program_files.end();
}

bool is_launcher_entry(std::string_view name) {
    constexpr std::string_view prefix = "morvathen";
    return name.size() >= prefix.size() &&
           equals_ignoring_ascii_case(name.substr(0, prefix.size()), prefix);
}

Result<std::string> checked_entry_name(std::string_view stored_name) {
    const std::string normalised = normalise_entry_name(stored_name);
    auto name = normal_relative_path(normalised);
    if (!name) {
        return fail_coded("badPackage", normalised);
    }
    if (has_blocked_type(*name) && !is_program_file(*name) && !is_launcher_entry(*name)) {
        return fail_coded("badPackage", *name);
    }
    return std::move(*name);
}

}  // namespace morvathen::duskglass
