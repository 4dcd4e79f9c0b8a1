// The page's TypeScript types of the records it receives follow the back end's field tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <string>
#include <vector>

#include "core/prefs/prefs.hpp"
#include "core/site/launcher_feed.hpp"
#include "tests/support/file_text.hpp"

namespace morvathen {
namespace {

struct Member {
    std::string name;
    std::string type;
};

template <typename T>
std::string record_type_name();
template <>
std::string record_type_name<RealmDef>() {
    return "RealmDef";
}
template <>
std::string record_type_name<Notice>() {
    return "Notice";
}
template <>
std::string record_type_name<ManagedFile>() {
    return "ManagedFile";
}

// The TypeScript type the page declares for a member of C++ type T.
template <typename T>
std::string page_type() {
    using namespace json_detail;
    if constexpr (std::is_same_v<T, bool>) {
        return "boolean";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return "number";
    } else if constexpr (std::is_same_v<T, Json>) {
        return "unknown";
    } else if constexpr (is_optional<T>::value) {
        return page_type<typename T::value_type>() + " | null";
    } else if constexpr (is_vector<T>::value) {
        return page_type<typename T::value_type>() + "[]";
    } else if constexpr (is_string_map<T>::value) {
        return "Record<string, " + page_type<typename T::mapped_type>() + ">";
    } else {
        return record_type_name<T>();
    }
}

template <typename Record, typename... Ts>
std::vector<Member> table_members(const RecordFields<Record, Ts...>& fields) {
    std::vector<Member> members;
    fields.for_each([&](const auto& field) {
        using Type = std::remove_cvref_t<decltype(Record{}.*field.member)>;
        members.push_back({std::string(field.name), page_type<Type>()});
    });
    return members;
}

std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A union of text literals narrows a text: the back end holds it as one.
std::string widened(std::string_view type) {
    std::vector<std::string> parts;
    for (const auto piece : std::views::split(type, std::string_view(" | "))) {
        std::string part = trim(std::string_view(piece.begin(), piece.end()));
        if (part.starts_with('"')) {
            part = "string";
        }
        if (parts.empty() || parts.back() != part) {
            parts.push_back(std::move(part));
        }
    }
    std::string out;
    for (const auto& part : parts) {
        out += (out.empty() ? "" : " | ") + part;
    }
    return out;
}

std::string without_comments(std::string text) {
    for (auto open = text.find("/*"); open != std::string::npos; open = text.find("/*", open)) {
        text.erase(open, text.find("*/", open) + 2 - open);
    }
    for (auto open = text.find("//"); open != std::string::npos; open = text.find("//", open)) {
        text.erase(open, text.find('\n', open) - open);
    }
    return text;
}

// The members of `export interface <name> { ... }` in the page's bridge contract.
std::vector<Member> page_members(const std::string& source, const std::string& name) {
    const std::string head = "export interface " + name + " {\n";
    const auto start = source.find(head);
    if (start == std::string::npos) {
        return {};
    }
    const auto body_start = start + head.size();
    const auto body_end = source.find("\n}", body_start);
    const std::string body = without_comments(source.substr(body_start, body_end - body_start));
    std::vector<Member> members;
    std::size_t at = 0;
    for (auto end = body.find(';'); end != std::string::npos; end = body.find(';', at)) {
        const std::string line = body.substr(at, end - at);
        const auto colon = line.find(':');
        members.push_back({trim(line.substr(0, colon)), widened(trim(line.substr(colon + 1)))});
        at = end + 1;
    }
    return members;
}

// The first member that differs, or empty.
std::string first_difference(const std::vector<Member>& table, const std::vector<Member>& page) {
    for (std::size_t i = 0; i < std::max(table.size(), page.size()); ++i) {
        if (i >= page.size()) {
            return "`" + table[i].name + "` is missing from the page";
        }
        if (i >= table.size()) {
            return "`" + page[i].name + "` is not in the back end's table";
        }
        if (table[i].name != page[i].name) {
            return "member " + std::to_string(i + 1) + " is `" + table[i].name +
                   "` in the back end but `" + page[i].name + "` in the page";
        }
        if (table[i].type != page[i].type) {
            return "`" + table[i].name + "` is " + table[i].type + " in the back end but " +
                   page[i].type + " in the page";
        }
    }
    return {};
}

TEST(PageRecordTypes, FollowTheBackEndsTables) {
    const std::string source = test::file_text(MORVATHEN_SOURCE_DIR "/ui/src/bridge/commands.ts");
    ASSERT_FALSE(source.empty());
    const std::vector<std::pair<std::string, std::vector<Member>>> records = {
        {"Prefs", table_members(k_prefs_fields)},
        {"RealmDef", table_members(k_realm_fields)},
        {"Notice", table_members(k_notice_fields)},
        {"ManagedFile", table_members(k_managed_file_fields)},
        {"LauncherFeed", table_members(k_launcher_feed_fields)},
        {"DuskglassFeed", table_members(k_duskglass_release_fields)},
    };
    for (const auto& [name, table] : records) {
        SCOPED_TRACE(name);
        EXPECT_EQ(first_difference(table, page_members(source, name)), "");
    }
}

TEST(PageRecordTypes, SayWhichMemberDiffers) {
    const std::vector<Member> table = {{"id", "string"}, {"badge", "string | null"}};
    const auto page = [](std::string body) {
        return page_members("export interface R {\n" + body + "\n}\n", "R");
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  id: string;\n  /** Shown on the card. */\n  badge: string | null;", ""},
        {"  id: \"a\" | \"b\";\n  badge: \"x\" | null; // narrowed", ""},
        {"  id: string;", "`badge` is missing from the page"},
        {"  id: string;\n  badge: string | null;\n  extra: number;",
         "`extra` is not in the back end's table"},
        {"  badge: string | null;\n  id: string;",
         "member 1 is `id` in the back end but `badge` in the page"},
        {"  id: string;\n  badge: string;",
         "`badge` is string | null in the back end but string in the page"},
    };
    for (const auto& [body, difference] : cases) {
        SCOPED_TRACE(body);
        EXPECT_EQ(first_difference(table, page(body)), difference);
    }
}

}  // namespace
}  // namespace morvathen
