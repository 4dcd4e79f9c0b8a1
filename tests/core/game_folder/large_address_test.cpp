#include "core/game_folder/large_address.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "app/platform/write_in_place.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

constexpr std::uint32_t k_header = 0x80;
constexpr std::size_t k_flags_at = k_header + 22;

void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// The smallest program head that passes for a Windows executable of the given machine.
std::string program_head(std::uint16_t machine, std::uint16_t characteristics,
                         std::uint32_t header = k_header, std::size_t size = 512) {
    std::string bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put16(bytes, 60, static_cast<std::uint16_t>(header & 0xFFFF));
    put16(bytes, 62, static_cast<std::uint16_t>(header >> 16));
    if (header + 24 <= size) {
        bytes.replace(header, 4, std::string("PE\0\0", 4));
        put16(bytes, header + 4, machine);
        put16(bytes, header + 22, characteristics);
    }
    return bytes;
}

Result<LargeAddressOutcome> flag(const std::filesystem::path& file) {
    return make_large_address_aware(file, platform::write_in_place);
}

TEST(LargeAddress, SetsTheFlagOfA32BitProgramInPlace) {
    test::TempDir folder;
    const auto exe = folder.path() / "Wow.exe";
    const std::string original = program_head(0x014C, 0x0102);
    folder.write("Wow.exe", original);

    const auto first = flag(exe);
    ASSERT_THAT(first, test::IsOk());
    EXPECT_EQ(*first, LargeAddressOutcome::made);
    EXPECT_EQ(large_address_log_line(first), "Wow.exe made large address aware (4 GB)");

    std::string expected = original;
    put16(expected, k_flags_at, 0x0122);
    EXPECT_EQ(test::read_file(exe), expected);

    const auto again = flag(exe);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, LargeAddressOutcome::already_set);
    EXPECT_EQ(large_address_log_line(again), std::nullopt);
    EXPECT_EQ(test::read_file(exe), expected);
}

TEST(LargeAddress, OtherFilesAreNot32BitPrograms) {
    struct Case {
        const char* name;
        std::string content;
    };
    std::string far_header = program_head(0x014C, 0x0102, 5000, 8192);
    std::string pe_without_zeros = program_head(0x014C, 0x0102);
    pe_without_zeros[k_header + 2] = 'x';
    const std::vector<Case> cases = {
        {"64-bit program", program_head(0x8664, 0x0022)},
        {"text file", std::string(200, 'x')},
        {"empty file", ""},
        {"shorter than 64 bytes", "MZ" + std::string(40, '\0')},
        {"header beyond the first 4096 bytes", far_header},
        {"header cut before its flags", program_head(0x014C, 0x0102, 500, 512)},
        {"signature without zero bytes", pe_without_zeros},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        folder.write("Wow.exe", c.content);
        const auto outcome = flag(folder.path() / "Wow.exe");
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().chain_text(), "not a 32-bit Windows program");
        EXPECT_EQ(large_address_log_line(outcome),
                  "Wow.exe not made large address aware: not a 32-bit Windows program");
        EXPECT_EQ(test::read_file(folder.path() / "Wow.exe"), c.content);
    }
}

TEST(LargeAddress, ReadAndWriteFailuresAreReasons) {
    test::TempDir folder;
    const auto missing = flag(folder.path() / "Wow.exe");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(large_address_log_line(missing)->starts_with(
        "Wow.exe not made large address aware: cannot read "));

    folder.write("Wow.exe", program_head(0x014C, 0x0102));
    const auto refused = make_large_address_aware(
        folder.path() / "Wow.exe",
        [](const std::filesystem::path&, std::uint64_t, std::span<const std::uint8_t>) -> Result<> {
            return fail_system(file_in_use_error(), "cannot write Wow.exe");
        });
    ASSERT_THAT(refused, test::HasCode("locked"));
}

TEST(LargeAddress, PatchOfAHeadInMemory) {
    const std::string head = program_head(0x014C, 0x0002);
    const auto patch = large_address_patch(
        std::span(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()));
    ASSERT_TRUE(patch);
    EXPECT_EQ(*patch, (LargeAddressPatch{.offset = k_flags_at, .bytes = {0x22, 0x00}}));
}

TEST(LargeAddress, ReadsTheFlagForCrashReports) {
    const test::TempDir folder;
    std::string no_mz = program_head(0x014C, 0x0122);
    no_mz[0] = 'X';
    std::string no_signature = program_head(0x014C, 0x0122);
    no_signature[k_header] = 'N';
    const struct {
        const char* name;
        std::string bytes;
        std::optional<bool> expected;
    } cases[] = {
        {"flag set", program_head(0x014C, 0x0122), true},
        {"flag clear", program_head(0x014C, 0x0102), false},
        {"64-bit program", program_head(0x8664, 0x0022), std::nullopt},
        {"no MZ", no_mz, std::nullopt},
        {"no PE signature", no_signature, std::nullopt},
        {"cut short", program_head(0x014C, 0x0122).substr(0, k_header + 10), std::nullopt},
        {"header past the first 4096 bytes", program_head(0x014C, 0x0122, 5000, 6000),
         std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(large_address_aware(folder.write("Wow.exe", c.bytes)), c.expected);
    }
    EXPECT_EQ(large_address_aware(folder / "missing.exe"), std::nullopt);
}

}  // namespace
}  // namespace morvathen
