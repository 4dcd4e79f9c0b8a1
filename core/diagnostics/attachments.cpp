#include "core/diagnostics/attachments.hpp"

#include "core/basics/any_case_path.hpp"
#include "core/basics/base64.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/file_name.hpp"
#include "core/basics/utf8.hpp"

namespace morvathen {

std::optional<std::string> read_base64_attachment(const std::filesystem::path& file,
                                                  std::uint64_t limit) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > limit) {
        return std::nullopt;
    }
    // One byte more than allowed shows a file that grew since its size was read.
    const auto bytes = read_file_head(file, limit + 1);
    if (!bytes || bytes->size() > limit) {
        return std::nullopt;
    }
    return base64_encode(*bytes);
}

DumpAttachment read_dump_attachment(const std::optional<std::filesystem::path>& dump) {
    DumpAttachment attachment;
    if (!dump) {
        return attachment;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(*dump, error);
    if (!error) {
        attachment.size = size;
    }
    attachment.base64 = read_base64_attachment(*dump, k_dump_attachment_limit);
    return attachment;
}

bool is_safe_settings_path(std::string_view path) {
    return path.find("..") == std::string_view::npos && normal_relative_path(path).has_value();
}

std::optional<std::string> read_spot_settings(const std::filesystem::path& game_dir,
                                              const std::optional<std::string>& settings_file) {
    if (!settings_file || !is_safe_settings_path(*settings_file)) {
        return std::nullopt;
    }
    const auto bytes =
        read_whole_file(path_any_case(game_dir, *normal_relative_path(*settings_file)));
    if (!bytes) {
        return std::nullopt;
    }
    return to_valid_utf8(*bytes);
}

}  // namespace morvathen
