#include "tests/support/duskglass_package.hpp"

#include <zip.h>

#include <stdexcept>

#include "core/duskglass/mod_version.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::test {

void write_zip(const std::filesystem::path& file, const std::vector<ZipItem>& items) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create test archive " + file.string());
    }
    for (const auto& item : items) {
        // The items outlive zip_close, which is when libzip reads the buffers.
        zip_source_t* source = zip_source_buffer(archive, item.bytes.data(), item.bytes.size(), 0);
        const zip_int64_t index = source == nullptr
                                      ? -1
                                      : zip_file_add(archive, item.name.c_str(), source,
                                                     ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + item.name + " to the test archive");
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 item.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write test archive " + file.string());
    }
}

std::string zip_bytes(const std::vector<ZipItem>& items) {
    TempDir folder;
    const auto file = folder / "package.zip";
    write_zip(file, items);
    return read_file(file);
}

std::vector<ZipItem> release_items(const std::string& version, const std::string& settings,
                                   std::vector<ZipItem> extra) {
    const auto parts = duskglass::parse_mod_version(version).value().parts;
    std::vector<ZipItem> items = {
        {"version.dll", "proxy " + version},
        {"MistShade.dll", library_with_version(static_cast<std::uint16_t>(parts[0]),
                                               static_cast<std::uint16_t>(parts[1]),
                                               static_cast<std::uint16_t>(parts[2]),
                                               static_cast<std::uint16_t>(parts[3]))},
        {"MistShade.ini", settings},
        {"Duskglass/defaults/MistShade.ini", settings},
    };
    for (auto& item : extra) {
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace morvathen::test
