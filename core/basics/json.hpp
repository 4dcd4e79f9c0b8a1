#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen {

// Objects keep the order of their members, so written records follow their declarations.
using Json = nlohmann::ordered_json;

// Parses one JSON text; trailing content fails, as does nesting deeper than 512 levels. An
// object that names a member twice keeps the last value and is marked, so that reading it as a
// record fails while a map still reads it.
Result<Json> parse_json(std::string_view text);

// Two-space pretty printing without a final newline; invalid UTF-8 is replaced, never thrown.
std::string dump_pretty(const Json& value);
std::string dump_compact(const Json& value);

// True when parse_json saw this object name a member twice.
bool has_duplicate_member(const Json& object);
// True for the member name under which parse_json notes those names; never a document's own.
bool duplicate_marker(std::string_view name);

// The value without the marks parse_json leaves on such objects, for values passed on unchanged.
Json without_duplicate_marks(Json value);

// The JSON type names used in reading errors ("a text", "a boolean", ...).
std::string_view json_type_name(const Json& value);

// Reads one value of a supported C++ type under the reading rules: exact JSON types, null only
// for optionals, integers range-checked. Nested records provide `read_record(const Json&, T&)`.
template <typename T>
Result<> read_value(const Json& value, T& out);

namespace json_detail {

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};
template <typename T>
struct is_vector : std::false_type {};
template <typename T>
struct is_vector<std::vector<T>> : std::true_type {};
template <typename T>
struct is_string_map : std::false_type {};
template <typename T>
struct is_string_map<std::map<std::string, T>> : std::true_type {};

Result<> type_error(std::string_view expected, const Json& value);

template <typename T>
Result<> read_integer(const Json& value, T& out) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return fail_message("number " + std::to_string(number) + " out of range");
        }
        out = static_cast<T>(number);
        return {};
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (number < 0) {
                return fail_message("number " + std::to_string(number) + " out of range");
            }
            if (static_cast<std::uint64_t>(number) >
                static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return fail_message("number " + std::to_string(number) + " out of range");
            }
        } else {
            if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                number > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                return fail_message("number " + std::to_string(number) + " out of range");
            }
        }
        out = static_cast<T>(number);
        return {};
    }
    return type_error("an integer", value);
}

}  // namespace json_detail

template <typename T>
Result<> read_value(const Json& value, T& out) {
    using namespace json_detail;
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) {
            return type_error("a boolean", value);
        }
        out = value.get<bool>();
        return {};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) {
            return type_error("a text", value);
        }
        out = value.get<std::string>();
        return {};
    } else if constexpr (std::is_integral_v<T>) {
        return read_integer(value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) {
            return type_error("a number", value);
        }
        out = value.get<T>();
        return {};
    } else if constexpr (std::is_same_v<T, Json>) {
        out = without_duplicate_marks(value);
        return {};
    } else if constexpr (is_optional<T>::value) {
        if (value.is_null()) {
            out.reset();
            return {};
        }
        typename T::value_type inner{};
        TRY_VOID(read_value(value, inner));
        out = std::move(inner);
        return {};
    } else if constexpr (is_vector<T>::value) {
        if (!value.is_array()) {
            return type_error("an array", value);
        }
        T items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            typename T::value_type item{};
            if (auto read = read_value(value[i], item); !read) {
                return fail_message("item " + std::to_string(i) + ": " + read.error().chain_text());
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return {};
    } else if constexpr (is_string_map<T>::value) {
        if (!value.is_object()) {
            return type_error("an object", value);
        }
        T entries;
        for (const auto& [key, item_json] : value.items()) {
            if (!duplicate_marker(key)) {
                typename T::mapped_type item{};
                if (auto read = read_value(item_json, item); !read) {
                    return fail_message(key + ": " + read.error().chain_text());
                }
                entries.insert_or_assign(key, std::move(item));
            }
        }
        out = std::move(entries);
        return {};
    } else {
        if (!value.is_object()) {
            return type_error("an object", value);
        }
        return read_record(value, out);
    }
}

// Writes a value of a supported type; records provide `Json write_record(const T&)`.
template <typename T>
Json write_value(const T& value) {
    using namespace json_detail;
    if constexpr (is_optional<T>::value) {
        return value ? write_value(*value) : Json(nullptr);
    } else if constexpr (is_vector<T>::value) {
        Json items = Json::array();
        for (const auto& item : value) {
            items.push_back(write_value(item));
        }
        return items;
    } else if constexpr (is_string_map<T>::value) {
        Json entries = Json::object();  // std::map iterates sorted by key
        for (const auto& [key, item] : value) {
            entries[key] = write_value(item);
        }
        return entries;
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                         std::is_arithmetic_v<T> || std::is_same_v<T, Json>) {
        return Json(value);
    } else {
        return write_record(value);
    }
}

// Reads the members of one record object. The first failure sticks; `finish` reports it with
// the member's name.
class RecordReader {
public:
    explicit RecordReader(const Json& object);

    // A member that must be present.
    template <typename T>
    RecordReader& required(std::string_view name, T& out) {
        return member(name, out, Presence::required);
    }
    // A member that keeps `out` (its default) when absent.
    template <typename T>
    RecordReader& optional(std::string_view name, T& out) {
        return member(name, out, Presence::optional);
    }

    Result<> finish() { return std::move(m_result); }

private:
    enum class Presence { required, optional };

    template <typename T>
    RecordReader& member(std::string_view name, T& out, Presence presence) {
        if (!m_result) {
            return *this;
        }
        const auto found = m_object.find(name);
        if (found == m_object.end()) {
            if (presence == Presence::required) {
                m_result = fail_message("missing member `" + std::string(name) + "`");
            }
            return *this;
        }
        // One flat message, so that the short error text still says what was wrong.
        if (auto read = read_value(*found, out); !read) {
            m_result =
                fail_message("member `" + std::string(name) + "`: " + read.error().chain_text());
        }
        return *this;
    }

    const Json& m_object;
    Result<> m_result;
};

// Parses a whole text as one record.
template <typename T>
Result<T> read_record_text(std::string_view text) {
    TRY(Json json, parse_json(text));
    T record{};
    TRY_VOID(read_value(json, record));
    return record;
}

}  // namespace morvathen
