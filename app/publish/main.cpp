// morvathen-publish: the operator's tool. `build` writes a site's documents from a release
// folder exactly as the launcher reads them; `check` reads a published site as the launcher
// does and reports every fault.
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/publish/launcher_package_check.hpp"
#include "app/publish/mod_package_check.hpp"
#include "app/publish/published_site.hpp"
#include "app/publish/site_check.hpp"
#include "app/publish/site_writer.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/text.hpp"
#include "core/publish/site_plan.hpp"
#include "core/update/minisign_signing.hpp"

namespace {

using namespace morvathen;
using namespace morvathen::publish;

constexpr std::string_view k_usage =
    "usage:\n"
    "  morvathen-publish build SOURCE SITE --base https://HOST [--secret-key FILE]\n"
    "                                      [--password-file FILE]\n"
    "  morvathen-publish check SITE-FOLDER-OR-ADDRESS [--pubkey FILE] [--base https://HOST]\n"
    "                                      [--ca-file PEM]\n";

// Files this large show how their hashing goes.
constexpr std::uint64_t k_long_hash = std::uint64_t{64} << 20;

int usage() {
    std::cerr << k_usage;
    return 2;
}

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
};

std::optional<Arguments> parse_arguments(int argc, char** argv,
                                         const std::vector<std::string_view>& known) {
    Arguments arguments;
    for (int i = 2; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!word.starts_with("--")) {
            arguments.positional.emplace_back(word);
            continue;
        }
        if (std::ranges::find(known, word) == known.end() || i + 1 >= argc) {
            return std::nullopt;
        }
        arguments.options[std::string(word)] = argv[++i];
    }
    return arguments;
}

std::optional<std::string> option(const Arguments& arguments, const std::string& name) {
    const auto found = arguments.options.find(name);
    return found == arguments.options.end() ? std::nullopt : std::optional(found->second);
}

// One line at every tenth of a long file.
void report_hashing(std::string_view name, std::uint64_t done, std::uint64_t total) {
    static std::string last_name;
    static std::uint64_t last_tenth = 0;
    if (total < k_long_hash) {
        return;
    }
    const std::uint64_t tenth = done * 10 / total;
    if (name != last_name || tenth != last_tenth) {
        last_name = name;
        last_tenth = tenth;
        std::cerr << "hashing " << name << ": " << tenth * 10 << "%" << std::endl;
    }
}

Result<std::optional<update::MinisignSecretKey>> secret_key(const Arguments& arguments) {
    const auto key_file = option(arguments, "--secret-key");
    if (!key_file) {
        return std::optional<update::MinisignSecretKey>();
    }
    std::optional<std::string> password;
    if (const auto password_file = option(arguments, "--password-file")) {
        TRY(const auto text, read_whole_file(*password_file), "cannot read " + *password_file);
        const auto first = lines(text);
        password = first.empty() ? std::string() : std::string(first.front());
    }
    TRY(const auto text, read_whole_file(*key_file), "cannot read " + *key_file);
    TRY(auto key, update::parse_minisign_secret_key(text, password), *key_file);
    return std::optional(key);
}

int build(const Arguments& arguments) {
    auto base = option(arguments, "--base");
    if (arguments.positional.size() != 2 || !base) {
        return usage();
    }
    while (base->ends_with('/')) {
        base->pop_back();
    }
    const std::filesystem::path source = arguments.positional[0];
    const std::filesystem::path site = arguments.positional[1];
    auto key = secret_key(arguments);
    if (!key) {
        std::cerr << "morvathen-publish: " << key.error().chain_text() << std::endl;
        return 1;
    }
    const BuildOptions options{.base = *base,
                               .key = std::move(*key),
                               .check_mod_package = check_mod_package,
                               .check_launcher_package = check_launcher_package,
                               .hashing = report_hashing};
    auto outputs = plan_site(source, site, options);
    if (!outputs) {
        std::cerr << "morvathen-publish: nothing written: " << outputs.error().chain_text()
                  << std::endl;
        return 1;
    }
    auto summary = write_site(*outputs, site, report_hashing);
    if (!summary) {
        std::cerr << "morvathen-publish: " << summary.error().chain_text() << std::endl;
        return 1;
    }
    std::cout << site.string() << ": " << summary->written << " files written, "
              << summary->unchanged << " unchanged" << std::endl;
    return 0;
}

int check(const Arguments& arguments) {
    if (arguments.positional.size() != 1) {
        return usage();
    }
    const std::string& target = arguments.positional[0];
    std::optional<update::MinisignKey> key;
    if (const auto key_file = option(arguments, "--pubkey")) {
        auto text = read_whole_file(*key_file);
        auto parsed = text ? update::parse_minisign_key(*text)
                           : Result<update::MinisignKey>(std::unexpected(text.error()));
        if (!parsed) {
            std::cerr << "morvathen-publish: " << *key_file << ": " << parsed.error().chain_text()
                      << std::endl;
            return 1;
        }
        key = *parsed;
    }
    std::unique_ptr<PublishedSite> site;
    if (target.starts_with("https://")) {
        std::string base = target;
        while (base.ends_with('/')) {
            base.pop_back();
        }
        site = web_site(make_site_config(base, option(arguments, "--ca-file").value_or("")));
    } else {
        site = folder_site(target, option(arguments, "--base"));
    }
    const auto faults = check_site(*site, key);
    for (const auto& fault : faults) {
        std::cout << fault.where << ": " << fault.why << std::endl;
    }
    if (!faults.empty()) {
        std::cout << faults.size() << (faults.size() == 1 ? " fault" : " faults") << std::endl;
        return 1;
    }
    std::cout << "the launcher reads the whole site"
              << (key ? "" : " (signatures not verified: no --pubkey)") << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string_view command = argv[1];
    if (command == "build") {
        const auto arguments =
            parse_arguments(argc, argv, {"--base", "--secret-key", "--password-file"});
        return arguments ? build(*arguments) : usage();
    }
    if (command == "check") {
        const auto arguments = parse_arguments(argc, argv, {"--pubkey", "--base", "--ca-file"});
        return arguments ? check(*arguments) : usage();
    }
    return usage();
}
