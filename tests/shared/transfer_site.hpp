#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The site the transfer checks (transfer_checks.hpp) download from: its routes and the bytes
// they serve, the same for the Linux tests' own site and the one the Windows tests reach.
namespace morvathen::test::transfer_site {

inline constexpr std::string_view k_whole = "/files/whole.bin";
// Announces the whole file but ends after k_cut_at bytes; a range from there brings the rest,
// and any other range is an error.
inline constexpr std::string_view k_cut = "/files/cut.bin";
// The whole file with one byte changed.
inline constexpr std::string_view k_damaged = "/files/damaged.bin";
// A ZIP signed as a release is, its signature, the key, and a signature by another key.
inline constexpr std::string_view k_release = "/release/package.zip";
inline constexpr std::string_view k_release_signature = "/release/package.zip.minisig";
inline constexpr std::string_view k_release_key = "/release/key.pub";
inline constexpr std::string_view k_other_signature = "/release/other.minisig";

inline constexpr std::uint64_t k_size = 300 * 1024;
inline constexpr std::uint64_t k_cut_at = 100 * 1024;

// k_size bytes that repeat only far apart, so that a piece put in the wrong place shows.
std::string file_content();
std::string damaged_content();

// The release package's entries: a stored one, a deflated one, a folder's file.
struct Entry {
    std::string_view name;
    std::string content;
    bool deflated;
};
std::vector<Entry> release_entries();

}  // namespace morvathen::test::transfer_site
