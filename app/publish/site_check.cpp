#include "app/publish/site_check.hpp"

#include <set>

#include "core/basics/file_name.hpp"
#include "core/duskglass/mod_version.hpp"
#include "core/plan/managed_files.hpp"
#include "core/publish/site_paths.hpp"
#include "core/site/launcher_feed.hpp"
#include "core/update/release_description.hpp"
#include "core/update/release_version.hpp"
#include "core/update/signed_version.hpp"

namespace morvathen::publish {

namespace {

class Checker {
public:
    Checker(PublishedSite& site, const std::optional<update::MinisignKey>& key)
        : m_site(site), m_key(key) {}

    std::vector<Fault> run() {
        if (auto feed = read_at<LauncherFeed>(k_feed_path)) {
            if (const auto origin = origin_of(feed->patches_url)) {
                m_site.learn_base(*origin);
            }
            m_base = m_site.base().value_or("");
            check_feed(*feed);
        }
        m_base = m_site.base().value_or("");
        check_update(k_update_path);
        check_update(k_test_update_path);
        return std::move(m_faults);
    }

private:
    void fault(std::string where, std::string why) {
        m_faults.push_back({std::move(where), std::move(why)});
    }

    template <typename T>
    std::optional<T> read_json(const std::string& where, Result<Json> json) {
        if (!json) {
            fault(where, json.error().chain_text());
            return std::nullopt;
        }
        T record{};
        if (auto read = read_value(*json, record); !read) {
            fault(where, read.error().chain_text());
            return std::nullopt;
        }
        return record;
    }

    template <typename T>
    std::optional<T> read_at(std::string_view site_path) {
        return read_json<T>(std::string(site_path), m_site.document_at(site_path));
    }

    template <typename T>
    std::optional<T> read_address(const std::string& address) {
        return read_json<T>(address, m_site.document(address));
    }

    bool on_site(const std::string& address) const {
        return !m_base.empty() && address.starts_with(m_base + "/");
    }

    void verify(const std::string& address, std::uint64_t size, const std::string& sha256) {
        if (!on_site(address)) {
            fault(address, "not on the site " + m_base + ": the launcher downloads nothing else");
            return;
        }
        if (auto verified = m_site.verify_file(address, size, sha256); !verified) {
            fault(address, verified.error().chain_text());
        }
    }

    void check_feed(const LauncherFeed& feed) {
        const std::string where(k_feed_path);
        if (!on_site(feed.patches_url) || !feed.patches_url.ends_with("/")) {
            fault(where,
                  "patchesUrl " + feed.patches_url + " is not a folder on the site " + m_base);
        }
        const std::string manifest_address = feed.patches_url + std::string(k_manifest_name);
        const auto manifest = read_address<PatchManifest>(manifest_address);
        for (const auto& realm : feed.realms) {
            for (const auto& name : realm.patches) {
                if (!is_plain_file_name(name)) {
                    fault(where, "realm " + realm.id + ": \"" + name +
                                     "\" is not a file name the launcher accepts");
                } else if (manifest && !manifest->contains(name)) {
                    fault(manifest_address, "realm " + realm.id + " needs " + name +
                                                ", which the manifest does not list");
                }
            }
        }
        if (manifest) {
            for (const auto& [name, patch] : *manifest) {
                if (!is_plain_file_name(name)) {
                    fault(manifest_address,
                          "\"" + name + "\" is not a file name the launcher accepts");
                    continue;
                }
                verify(feed.patches_url + name, patch.size, patch.sha256);
            }
        }
        for (const auto& file : feed.files) {
            if (!is_allowed(file, m_base)) {
                fault(where, "the launcher ignores the file " + file.path +
                                 ": its path, its type or its address is refused");
                continue;
            }
            verify(file.url, file.size, file.sha256);
        }
        for (const auto& [channel, address] : feed.duskglass) {
            const auto release = read_address<DuskglassFeed>(address);
            if (!release) {
                continue;
            }
            if (!duskglass::parse_mod_version(release->version)) {
                fault(address, "version \"" + release->version + "\" is not a mod version");
            }
            verify(release->url, release->size, release->sha256);
        }
    }

    void check_package(const std::string& where, const std::string& version,
                       const std::string& platform, const update::ReleasePackage& package) {
        const std::string what = where + ": " + platform;
        // The test channel's description is often the stable one again.
        if (!m_packages_checked.insert(package.url + " " + package.signature).second) {
            return;
        }
        if (m_base.empty()) {
            // A folder whose feed could not be read learns its address here.
            if (const auto origin = origin_of(package.url)) {
                m_site.learn_base(*origin);
                m_base = m_site.base().value_or("");
            }
        }
        if (!on_site(package.url)) {
            fault(what, package.url + " is not on the site " + m_base);
            return;
        }
        const auto signature_file = update::decode_base64(package.signature);
        if (!signature_file) {
            fault(what, "the signature is not Base64");
            return;
        }
        auto signature = update::parse_minisign_signature(*signature_file);
        if (!signature) {
            fault(what, signature.error().chain_text());
            return;
        }
        const auto signed_for = update::signed_version(signature->trusted_comment);
        if (signed_for != version) {
            fault(what, "the signature's trusted comment names " +
                            (signed_for ? "version " + *signed_for : std::string("no version")) +
                            ", the release is " + version);
        }
        std::optional<update::MinisignStream> stream;
        if (m_key) {
            auto started = update::MinisignStream::start(*m_key, *signature);
            if (!started) {
                fault(what, started.error().chain_text());
            } else {
                stream = std::move(*started);
            }
        }
        auto read = m_site.read_file(package.url, package.size, [&stream](std::string_view piece) {
            if (stream) {
                stream->add(piece);
            }
        });
        if (!read) {
            fault(package.url, read.error().chain_text());
            return;
        }
        if (stream) {
            if (auto verified = stream->finish(); !verified) {
                fault(what, verified.error().chain_text());
            }
        }
    }

    void check_update(std::string_view site_path) {
        const auto description = read_at<update::ReleaseDescription>(site_path);
        if (!description) {
            return;
        }
        const std::string where(site_path);
        if (!update::parse_release_version(description->version)) {
            fault(where, "version \"" + description->version + "\" is not a dotted number");
        }
        for (const auto& [platform, package] : description->platforms) {
            check_package(where, description->version, platform, package);
        }
    }

    PublishedSite& m_site;
    const std::optional<update::MinisignKey>& m_key;
    std::string m_base;
    std::set<std::string> m_packages_checked;
    std::vector<Fault> m_faults;
};

}  // namespace

std::vector<Fault> check_site(PublishedSite& site, const std::optional<update::MinisignKey>& key) {
    return Checker(site, key).run();
}

}  // namespace morvathen::publish
