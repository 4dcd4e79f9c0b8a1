#include "core/duskglass/added_list.hpp"

#include "core/basics/file_name.hpp"
#include "core/basics/text.hpp"
#include "core/duskglass/entry_names.hpp"
#include "core/duskglass/settings_text.hpp"

namespace morvathen::duskglass {

std::string added_list_text(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += "\r\n";
        }
        text += names[i];
    }
    return text + "\r\n";
}

std::vector<std::string> added_list_names(std::string_view text) {
    std::vector<std::string> names;
    for (const auto line : lines(text)) {
        const auto trimmed = trim_white(line);
        // The list lies in the game folder where anything may edit it: only a plain relative
        // name is ever deleted or moved.
        if (auto name = normal_relative_path(normalise_entry_name(trimmed))) {
            names.push_back(std::move(*name));
        }
    }
    return names;
}

}  // namespace morvathen::duskglass
