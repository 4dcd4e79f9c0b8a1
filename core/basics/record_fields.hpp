#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/basics/json.hpp"

namespace morvathen {

enum class Presence { required, optional };

// One member of a record as its JSON object holds it. An optional member that is absent keeps
// the value the record's declaration gives it.
template <typename Record, typename T>
struct Field {
    std::string_view name;
    T Record::*member;
    Presence presence;
};

template <typename Record, typename T>
constexpr Field<Record, T> required_field(std::string_view name, T Record::*member) {
    return {name, member, Presence::required};
}

template <typename Record, typename T>
constexpr Field<Record, T> optional_field(std::string_view name, T Record::*member) {
    return {name, member, Presence::optional};
}

// A record's members in declaration order: the one list its reader and writer follow.
template <typename Record, typename... Ts>
class RecordFields {
public:
    constexpr explicit RecordFields(Field<Record, Ts>... fields) : m_fields(fields...) {}

    static constexpr std::size_t size() { return sizeof...(Ts); }

    // Reads under the reading rules of RecordReader; the first failing member decides.
    Result<> read(const Json& json, Record& record) const {
        RecordReader reader(json);
        for_each([&](const auto& field) {
            if (field.presence == Presence::required) {
                reader.required(field.name, record.*field.member);
            } else {
                reader.optional(field.name, record.*field.member);
            }
        });
        return reader.finish();
    }

    // Every member, absent values as null, in the order listed.
    Json write(const Record& record) const {
        Json object = Json::object();
        for_each([&](const auto& field) {
            object[std::string(field.name)] = write_value(record.*field.member);
        });
        return object;
    }

    template <typename Visit>
    constexpr void for_each(Visit&& visit) const {
        std::apply([&](const auto&... field) { (visit(field), ...); }, m_fields);
    }

private:
    std::tuple<Field<Record, Ts>...> m_fields;
};

namespace record_detail {

// Converts to any member type, so that brace initialisation can count a record's members.
struct AnyMember {
    template <typename T>
    operator T() const;
};

template <typename Record, typename... Members>
consteval std::size_t count_members(Members... members) {
    if constexpr (requires { Record{members..., AnyMember{}}; }) {
        return count_members<Record>(members..., AnyMember{});
    } else {
        return sizeof...(Members);
    }
}

}  // namespace record_detail

// The number of members of an aggregate whose members are no aggregates themselves; a table
// asserts that it lists them all.
template <typename Record>
inline constexpr std::size_t k_member_count = record_detail::count_members<Record>();

}  // namespace morvathen
