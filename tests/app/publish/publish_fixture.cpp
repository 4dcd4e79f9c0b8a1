#include "tests/app/publish/publish_fixture.hpp"

#include <cstdlib>
#include <stdexcept>

#include "app/publish/launcher_package_check.hpp"
#include "app/publish/mod_package_check.hpp"
#include "app/publish/site_writer.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/update/minisign_signing.hpp"
#include "tests/support/duskglass_package.hpp"

namespace morvathen::test {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view k_feed = R"({
  "realmlist": "logon.example",
  "realms": [
    {"id": "morvathen", "name": "Morvathen", "patches": ["patch-Z.MPQ"],
     "image": "realms/morvathen.webp", "tagline": {"en": "As it was"}},
    {"id": "coldspire", "name": "Coldspire", "patches": ["patch-W.MPQ"],
     "image": "realms/coldspire.webp", "badge": "WotLK+"}
  ],
  "notice": {"id": "n1", "level": "warning", "text": {"en": "Maintenance"}},
  "news": [{"title": "Welcome"}],
  "files": {"Interface/Morvathen/welcome.txt": {"version": "1", "realms": ["coldspire"]}},
  "versions": {"patch-Z.MPQ": "2026-12-01 18:00"}
})";

void make_key(const fs::path& folder, const std::string& name) {
    const std::string command = "minisign -G -W -p '" + (folder / (name + ".pub")).string() +
                                "' -s '" + (folder / (name + ".sec")).string() +
                                "' </dev/null >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("the minisign tool failed: " + command);
    }
}

}  // namespace

ReleaseFolder::ReleaseFolder() {
    for (const auto* folder :
         {"duskglass/stable", "duskglass/test", "launcher/stable/linux-x86_64"}) {
        fs::create_directories(m_source / folder);
    }
    write("feed.json", k_feed);
    write("patches/patch-Z.MPQ", "MPQ\x1a the archive of Morvathen");
    write("patches/patch-W.MPQ", "MPQ\x1a the archive of Coldspire, a little longer");
    write("files/Interface/Morvathen/welcome.txt", "Welcome to Coldspire!\r\n");
    write_zip(m_source / "duskglass/stable/Duskglass-0.7.0.zip",
              release_items("0.7.0", "[MistShade]\r\nPlainGame=0\r\n"));
    write("duskglass/stable/release.json",
          R"({"date": "2026-11-06 18:00", "notes": "Fog", "source": "https://source.example/dg",
              "credits": "The team"})");
    write_zip(m_source / "duskglass/test/Duskglass-0.7.1.zip",
              release_items("0.7.1", "[MistShade]\r\nPlainGame=0\r\n"));
    write("launcher/stable/release.json", R"({"version": "9.0.0", "notes": "Faster"})");
    write_zip(m_source / "launcher/stable/linux-x86_64/morvathen-9.0.0.zip",
              {{"morvathen", "the launcher 9.0.0"}, {"lib/libextra.so", "a library"}});
    make_key(m_keys.path(), "key");
    make_key(m_keys.path(), "other");
}

publish::BuildOptions ReleaseFolder::options(const std::string& base) const {
    publish::BuildOptions options{.base = base,
                                  .check_mod_package = publish::check_mod_package,
                                  .check_launcher_package = publish::check_launcher_package};
    const auto text = read_whole_file(secret_key_file());
    if (text) {
        auto key = update::parse_minisign_secret_key(*text, std::nullopt);
        if (key) {
            options.key = *key;
        }
    }
    return options;
}

Result<> build_site(const ReleaseFolder& release, const fs::path& site, const std::string& base) {
    const auto options = release.options(base);
    TRY(const auto outputs, publish::plan_site(release.path(), site, options));
    TRY_VOID(publish::write_site(outputs, site, {}));
    return {};
}

std::map<std::string, FileState> folder_state(const fs::path& folder) {
    std::map<std::string, FileState> state;
    std::error_code error;
    if (!fs::exists(folder, error)) {
        return state;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            state[entry.path().lexically_relative(folder).generic_string()] = {
                read_file(entry.path()), entry.last_write_time()};
        }
    }
    return state;
}

}  // namespace morvathen::test
