#pragma once

#include <filesystem>

#include "app/site/site_config.hpp"
#include "tests/shared/findings.hpp"

// Checks of the downloads, the ZIP reading and the release signatures against a site serving
// transfer_site.hpp's routes, run by the Linux test program on its own site and by the Windows
// one under Wine. Each leaves its files in `folder` and answers what it found wrong.
namespace morvathen::test {

// The file arrives whole, verified, in place, with no partial file left.
Findings check_whole_download(const SiteConfig& site, const std::filesystem::path& folder);
// A body cut short keeps its partial file; the next run asks for the rest alone and completes.
Findings check_cut_download_resumes(const SiteConfig& site, const std::filesystem::path& folder);
// A body whose digest differs is refused as damaged, and nothing of it stays.
Findings check_damaged_download_refused(const SiteConfig& site,
                                        const std::filesystem::path& folder);
// A site whose certificate the system does not trust is not reached: "offline", nothing kept.
Findings check_untrusted_site_is_offline(const SiteConfig& site,
                                         const std::filesystem::path& folder);
// A ZIP's stored and deflated entries read back; a damaged deflated entry does not.
Findings check_zip_read();
// The release's signature from the site verifies with its key, whole and streamed; the package
// with one byte changed, or a signature by another key, does not.
Findings check_release_signature(const SiteConfig& site);

}  // namespace morvathen::test
