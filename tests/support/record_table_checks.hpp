#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "core/basics/json.hpp"
#include "core/basics/record_fields.hpp"

namespace morvathen::test {

namespace record_checks {

// A JSON value no member of type T accepts.
template <typename T>
Json wrong_value() {
    if constexpr (json_detail::is_optional<T>::value) {
        return wrong_value<typename T::value_type>();
    } else if constexpr (json_detail::is_vector<T>::value) {
        return "a text";
    } else {
        return Json::array();
    }
}

template <typename Record>
Result<Record> read(const Json& json) {
    Record record{};
    TRY_VOID(read_value(json, record));
    return record;
}

}  // namespace record_checks

// Walks a record's field table with `sample`, whose every member differs from its default: the
// sample round-trips through its text, and each member alone absent, null, wrong-typed or
// followed by an unknown one reads as the reading rules say.
template <typename Record, typename... Ts>
void expect_table_reads_and_writes(const RecordFields<Record, Ts...>& fields,
                                   const Record& sample) {
    using record_checks::read;
    const Record defaults{};
    const Json written = write_value(sample);

    std::vector<std::string> names;
    fields.for_each([&](const auto& field) { names.emplace_back(field.name); });
    std::vector<std::string> written_names;
    for (const auto& [name, value] : written.items()) {
        written_names.push_back(name);
    }
    EXPECT_EQ(written_names, names) << "members are written in table order";

    const auto from_text = read_record_text<Record>(dump_pretty(written));
    ASSERT_TRUE(from_text) << from_text.error().chain_text();
    EXPECT_TRUE(*from_text == sample) << "read back: " << dump_compact(write_value(*from_text));

    Json with_unknown = written;
    with_unknown["notAMember"] = Json::array({1, 2});
    EXPECT_TRUE(read<Record>(with_unknown) == sample) << "an unknown member is ignored";

    fields.for_each([&](const auto& field) {
        SCOPED_TRACE(std::string(field.name));
        using Member = std::remove_cvref_t<decltype(sample.*field.member)>;
        EXPECT_FALSE(sample.*field.member == defaults.*field.member)
            << "the sample leaves the member at its default";

        Json absent = written;
        absent.erase(std::string(field.name));
        const auto without = read<Record>(absent);
        if (field.presence == Presence::required) {
            ASSERT_FALSE(without);
            EXPECT_EQ(without.error().chain_text(),
                      "missing member `" + std::string(field.name) + "`");
        } else {
            ASSERT_TRUE(without) << without.error().chain_text();
            Record expected = sample;
            expected.*field.member = defaults.*field.member;
            EXPECT_TRUE(*without == expected) << "an absent member takes its default";
        }

        Json null = written;
        null[std::string(field.name)] = nullptr;
        const auto with_null = read<Record>(null);
        if constexpr (json_detail::is_optional<Member>::value) {
            ASSERT_TRUE(with_null) << with_null.error().chain_text();
            Record expected = sample;
            (expected.*field.member).reset();
            EXPECT_TRUE(*with_null == expected) << "null reads as absent";
        } else {
            ASSERT_FALSE(with_null);
            EXPECT_TRUE(with_null.error().chain_text().ends_with(", found null"))
                << with_null.error().chain_text();
        }

        Json wrong = written;
        wrong[std::string(field.name)] = record_checks::wrong_value<Member>();
        const auto with_wrong = read<Record>(wrong);
        ASSERT_FALSE(with_wrong) << "a wrong-typed member fails the whole record";
        EXPECT_TRUE(
            with_wrong.error().chain_text().starts_with("member `" + std::string(field.name)))
            << with_wrong.error().chain_text();
    });
}

// The record with every member of a wrong type.
template <typename Record, typename... Ts>
Json all_members_wrong(const RecordFields<Record, Ts...>& fields) {
    Json object = Json::object();
    fields.for_each([&](const auto& field) {
        using Member = std::remove_cvref_t<decltype(Record{}.*field.member)>;
        object[std::string(field.name)] = record_checks::wrong_value<Member>();
    });
    return object;
}

}  // namespace morvathen::test
