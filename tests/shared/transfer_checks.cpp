#include "tests/shared/transfer_checks.hpp"

#include "app/downloads/download.hpp"
#include "app/site/site_client.hpp"
#include "app/zip/memory_zip_archive.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/sha256.hpp"
#include "core/update/minisign.hpp"
#include "tests/shared/transfer_site.hpp"
#include "tests/shared/zip_maker.hpp"

namespace morvathen::test {

namespace {

namespace fs = std::filesystem;
using namespace transfer_site;

std::string code_of(const Error& error) {
    const auto* coded = error.first_coded();
    return coded ? coded->message : "(no code) " + error.chain_text();
}

std::string contents(const fs::path& path) {
    auto bytes = read_file_bytes(path);
    return bytes && *bytes ? std::move(**bytes) : std::string("(no file)");
}

DownloadJob job_for(const SiteConfig& site, std::string_view route, const fs::path& folder) {
    DownloadJob job;
    job.url = site.base + std::string(route);
    job.destination = folder / "Data" / "patch-M.MPQ";
    job.size = k_size;
    job.sha256 = sha256_hex(file_content());
    job.name = "patch-M.MPQ";
    return job;
}

Result<std::string> fetch(const SiteConfig& site, std::string_view route) {
    TRY(auto request,
        site::SiteRequest::open(site, site.base + std::string(route), site::RequestKind::document));
    std::string body;
    request.fail_on_http_error();
    request.on_body([&](std::string_view piece) -> Result<> {
        body += piece;
        return {};
    });
    TRY_VOID(request.perform());
    return body;
}

}  // namespace

Findings check_whole_download(const SiteConfig& site, const fs::path& folder) {
    Findings found;
    const auto job = job_for(site, k_whole, folder);
    std::uint64_t last_done = 0;
    DownloadHooks hooks;
    hooks.progress = [&](const Progress& progress) { last_done = progress.done; };
    const auto result = download(site, job, hooks);
    found.check(result.has_value(),
                "the download failed: " + (result ? std::string() : result.error().chain_text()));
    found.check(contents(job.destination) == file_content(), "the file is not the site's");
    found.check(!fs::exists(partial_path(job.destination)), "the partial file stayed");
    found.check_eq(last_done, k_size, "the last progress");
    return found;
}

Findings check_cut_download_resumes(const SiteConfig& site, const fs::path& folder) {
    Findings found;
    const auto job = job_for(site, k_cut, folder);
    const auto first = download(site, job, {});
    found.check(!first, "the cut body was taken for a whole one");
    if (!first) {
        found.check_eq(code_of(first.error()), std::string("downloadCut"), "the cut body's error");
    }
    const std::string partial = contents(partial_path(job.destination));
    found.check(partial == file_content().substr(0, k_cut_at),
                "the partial file holds " + std::to_string(partial.size()) +
                    " bytes, not the first " + std::to_string(k_cut_at) + " of the file");
    found.check(!fs::exists(job.destination), "a cut body was put in place");

    const auto second = download(site, job, {});
    found.check(second.has_value(), "the resumed download failed: " +
                                        (second ? std::string() : second.error().chain_text()));
    found.check(contents(job.destination) == file_content(), "the resumed file is not the site's");
    found.check(!fs::exists(partial_path(job.destination)), "the partial file stayed");
    return found;
}

Findings check_damaged_download_refused(const SiteConfig& site, const fs::path& folder) {
    Findings found;
    const auto job = job_for(site, k_damaged, folder);
    const auto result = download(site, job, {});
    found.check(!result, "a damaged body was taken");
    if (!result) {
        found.check_eq(code_of(result.error()), std::string("damaged"), "the damaged body's error");
    }
    found.check(!fs::exists(job.destination), "a damaged body was put in place");
    found.check(!fs::exists(partial_path(job.destination)), "a damaged body's partial file stayed");
    return found;
}

Findings check_untrusted_site_is_offline(const SiteConfig& site, const fs::path& folder) {
    Findings found;
    const auto job = job_for(site, k_whole, folder);
    const auto result = download(site, job, {});
    found.check(!result, "a site with an untrusted certificate was reached");
    if (!result) {
        found.check_eq(code_of(result.error()), std::string("offline"),
                       "the untrusted site's error");
    }
    found.check(!fs::exists(job.destination) && !fs::exists(partial_path(job.destination)),
                "something of the untrusted site was kept");
    return found;
}

Findings check_zip_read() {
    Findings found;
    const auto entries = release_entries();
    const std::string bytes = make_zip(entries);
    const auto archive = MemoryZipArchive::open(bytes);
    found.check(archive.has_value(), "the ZIP does not open");
    if (!archive) {
        return found;
    }
    found.check_eq(archive->entry_count().value_or(0), entries.size(), "the entries");
    for (std::uint64_t index = 0; index < entries.size(); ++index) {
        const auto& entry = entries[index];
        found.check_eq(archive->name(index).value_or("(none)"), entry.name, "an entry's name");
        const auto read = archive->read(index);
        found.check(read && *read == entry.content,
                    std::string(entry.name) + " reads " +
                        (read ? std::to_string(read->size()) + " other bytes" : read.error()));
    }
    // A byte of the deflated text changed inside the archive: its CRC no longer matches.
    std::string damaged = bytes;
    const std::size_t inside = damaged.find("readme.txt") + 10 + 200;
    damaged[inside] = static_cast<char>(damaged[inside] ^ 0x01);
    const auto broken = MemoryZipArchive::open(damaged);
    found.check(broken && !broken->read(1), "a damaged deflated entry read without an error");
    found.check(!MemoryZipArchive::open("not a zip"), "text opened as a ZIP");
    return found;
}

Findings check_release_signature(const SiteConfig& site) {
    Findings found;
    const auto package = fetch(site, k_release);
    const auto signature_file = fetch(site, k_release_signature);
    const auto other_file = fetch(site, k_other_signature);
    const auto key_file = fetch(site, k_release_key);
    if (!package || !signature_file || !other_file || !key_file) {
        for (const auto* failed : {&package, &signature_file, &other_file, &key_file}) {
            found.check(
                failed->has_value(),
                "cannot fetch: " + (*failed ? std::string() : failed->error().chain_text()));
        }
        return found;
    }
    // The ZIP's times differ from one making to the next: its entries are compared.
    const auto archive = MemoryZipArchive::open(*package);
    const auto entries = release_entries();
    found.check(archive && archive->entry_count() == entries.size() &&
                    archive->read(entries.size() - 1) == entries.back().content,
                "the package is not the site's ZIP");
    const auto key = update::parse_minisign_key(*key_file);
    const auto signature = update::parse_minisign_signature(*signature_file);
    const auto other = update::parse_minisign_signature(*other_file);
    if (!key || !signature || !other) {
        found.check(false, "the key or a signature does not parse");
        return found;
    }
    const auto verified = update::verify_minisign(*key, *signature, *package);
    found.check(verified.has_value(),
                "the release's signature does not verify: " +
                    (verified ? std::string() : verified.error().chain_text()));

    auto stream = update::MinisignStream::start(*key, *signature);
    found.check(stream.has_value(), "the streamed check does not start");
    if (stream) {
        for (std::size_t at = 0; at < package->size(); at += 1000) {
            stream->add(std::string_view(*package).substr(at, 1000));
        }
        found.check(stream->finish().has_value(), "the streamed check refused the release");
    }

    std::string changed = *package;
    changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x01);
    found.check(!update::verify_minisign(*key, *signature, changed),
                "the package with a byte changed verified");
    found.check(!update::verify_minisign(*key, *other, *package),
                "a signature by another key verified");
    return found;
}

}  // namespace morvathen::test
