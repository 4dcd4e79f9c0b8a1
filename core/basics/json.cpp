#include "core/basics/json.hpp"

#include <algorithm>

namespace morvathen {

namespace {

// Member under which parse_json records the names an object gave twice. Its name is not valid
// UTF-8, which the parser refuses in any text, so no document can hold a member of that name.
constexpr std::string_view k_duplicate_marker{
    "\xFF"
    "duplicate"};

// Deeper documents are refused: copying, comparing and writing values recurse.
constexpr std::size_t k_max_depth = 512;

// Builds the document like nlohmann's own DOM parser, but notes repeated member names.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit DocumentBuilder(Json& root) : m_root(root) {}

    bool null() override { return put(nullptr); }
    bool boolean(bool value) override { return put(value); }
    bool number_integer(number_integer_t value) override { return put(value); }
    bool number_unsigned(number_unsigned_t value) override { return put(value); }
    bool number_float(number_float_t value, const string_t&) override { return put(value); }
    bool string(string_t& value) override { return put(std::move(value)); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override {
        if (too_deep()) {
            return false;
        }
        m_stack.push_back({place(Json::object()), {}, {}});
        return true;
    }
    bool key(string_t& name) override {
        auto& frame = m_stack.back();
        if (frame.value->contains(name) &&
            std::find(frame.duplicates.begin(), frame.duplicates.end(), name) ==
                frame.duplicates.end()) {
            frame.duplicates.push_back(name);
        }
        frame.key = std::move(name);
        return true;
    }
    bool end_object() override {
        auto& frame = m_stack.back();
        if (!frame.duplicates.empty()) {
            (*frame.value)[std::string(k_duplicate_marker)] = frame.duplicates;
        }
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (too_deep()) {
            return false;
        }
        m_stack.push_back({place(Json::array()), {}, {}});
        return true;
    }
    bool end_array() override {
        m_stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        m_error = error.what();
        m_error_position = position;
        return false;
    }

    const std::string& error() const { return m_error; }

private:
    struct Frame {
        Json* value;
        std::string key;
        std::vector<std::string> duplicates;
    };

    bool too_deep() {
        if (m_stack.size() < k_max_depth) {
            return false;
        }
        m_error = "nested deeper than " + std::to_string(k_max_depth) + " levels";
        return true;
    }

    // Puts a value at the current place and answers where it now lives. Pointers into open
    // containers stay valid: a parent only grows after its open child has closed.
    Json* place(Json value) {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        auto& frame = m_stack.back();
        if (frame.value->is_array()) {
            frame.value->push_back(std::move(value));
            return &frame.value->back();
        }
        auto& slot = (*frame.value)[frame.key];
        slot = std::move(value);
        return &slot;
    }
    template <typename V>
    bool put(V&& value) {
        place(Json(std::forward<V>(value)));
        return true;
    }

    Json& m_root;
    std::vector<Frame> m_stack;
    std::string m_error;
    std::size_t m_error_position = 0;
};

}  // namespace

Result<Json> parse_json(std::string_view text) {
    Json root;
    DocumentBuilder builder(root);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true);
    } catch (const std::exception& error) {
        return fail_message(error.what());
    }
    if (!parsed) {
        return fail_message(builder.error().empty() ? "invalid JSON" : builder.error());
    }
    return root;
}

std::string dump_pretty(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string dump_compact(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// The first name an object gave twice, or null.
const std::string* first_duplicate(const Json& object) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(k_duplicate_marker);
    if (found == object.end() || !found->is_array() || found->empty() ||
        !found->front().is_string()) {
        return nullptr;
    }
    return found->front().get_ptr<const std::string*>();
}

}  // namespace

bool duplicate_marker(std::string_view name) {
    return name == k_duplicate_marker;
}

bool has_duplicate_member(const Json& object) {
    return first_duplicate(object) != nullptr;
}

namespace {

void drop_duplicate_marks(Json& value) {
    if (value.is_object()) {
        value.erase(std::string(k_duplicate_marker));
    }
    for (auto& item : value) {
        if (item.is_structured()) {
            drop_duplicate_marks(item);
        }
    }
}

}  // namespace

Json without_duplicate_marks(Json value) {
    if (value.is_structured()) {
        drop_duplicate_marks(value);
    }
    return value;
}

std::string_view json_type_name(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

namespace json_detail {

Result<> type_error(std::string_view expected, const Json& value) {
    return fail_message("expected " + std::string(expected) + ", found " +
                        std::string(json_type_name(value)));
}

}  // namespace json_detail

RecordReader::RecordReader(const Json& object) : m_object(object) {
    if (!object.is_object()) {
        m_result = json_detail::type_error("an object", object);
    } else if (const auto* name = first_duplicate(object)) {
        m_result = fail_message("duplicate member `" + *name + "`");
    }
}

}  // namespace morvathen
