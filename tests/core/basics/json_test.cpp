#include "core/basics/json.hpp"

#include <gtest/gtest.h>

#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

struct Sample {
    std::string name;
    std::optional<std::string> note;
    std::uint8_t level = 0;
    std::map<std::string, std::string> texts;
};

Result<> read_record(const Json& json, Sample& sample) {
    return RecordReader(json)
        .required("name", sample.name)
        .optional("note", sample.note)
        .optional("level", sample.level)
        .optional("texts", sample.texts)
        .finish();
}

TEST(JsonParse, RejectsWhatIsNotOneJsonValue) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"trailing content", R"({"name": "a"} x)"},
        {"two values", R"({} {})"},
        {"truncated", R"({"name": )"},
        {"empty", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(parse_json(text));
    }
}

std::string nested(std::size_t depth, char open, char close, std::string_view inner = "") {
    return std::string(depth, open) + std::string(inner) + std::string(depth, close);
}

TEST(JsonParse, RefusesDocumentsNestedDeeperThan512Levels) {
    EXPECT_TRUE(parse_json(nested(512, '[', ']')));
    std::string objects;
    for (int i = 0; i < 512; ++i) {
        objects += R"({"a":)";
    }
    EXPECT_TRUE(parse_json(objects + "1" + std::string(512, '}')));

    for (const auto& text : {nested(513, '[', ']'), nested(100'000, '[', ']'),
                             objects + R"({"a":1})" + std::string(513, '}'),
                             // Truncated deep input is refused for its depth, not read on.
                             std::string(100'000, '[')}) {
        const auto parsed = parse_json(text);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().chain_text(), "nested deeper than 512 levels");
        EXPECT_THAT(parsed, test::HasCode("other", "nested deeper than 512 levels"));
    }
}

TEST(JsonParse, KeepsMemberOrder) {
    const auto json = parse_json(R"({"b": 1, "a": 2})").value();
    EXPECT_EQ(dump_compact(json), R"({"b":1,"a":2})");
}

TEST(RecordReading, FollowsTheReadingRules) {
    struct Case {
        const char* name;
        const char* text;
        bool reads;
    };
    const std::vector<Case> cases = {
        {"all members", R"({"name": "a", "note": "n", "level": 3})", true},
        {"unknown member ignored", R"({"name": "a", "colour": "red"})", true},
        {"optional member missing", R"({"name": "a"})", true},
        {"nullable member null", R"({"name": "a", "note": null})", true},
        {"required member missing", R"({"note": "n"})", false},
        {"null for a text", R"({"name": null})", false},
        {"number for a text", R"({"name": 3})", false},
        {"duplicate member", R"({"name": "a", "name": "b"})", false},
        {"duplicate unknown member", R"({"name": "a", "x": 1, "x": 2})", false},
        {"integer above range", R"({"name": "a", "level": 256})", false},
        {"negative integer", R"({"name": "a", "level": -1})", false},
        {"fraction for an integer", R"({"name": "a", "level": 1.5})", false},
        {"not an object", R"(["name"])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_record_text<Sample>(c.text).has_value(), c.reads);
    }
}

TEST(RecordReading, MapsKeepTheLastOfARepeatedKey) {
    const auto sample = read_record_text<Sample>(
        R"({"name": "a", "texts": {"fr": "un", "en": "one", "fr": "deux"}})");
    ASSERT_THAT(sample, test::IsOk());
    EXPECT_EQ(sample->texts, (std::map<std::string, std::string>{{"en", "one"}, {"fr", "deux"}}));
    // Written back sorted by key.
    EXPECT_EQ(dump_compact(write_value(sample->texts)), R"({"en":"one","fr":"deux"})");
}

TEST(RecordReading, AMemberNamedLikeTheDuplicateNoteIsPlainData) {
    struct Case {
        const char* name;
        const char* text;
        bool reads;
    };
    const std::vector<Case> cases = {
        {"text", R"({"name": "a", "\u0000duplicate": "x"})", true},
        {"number", R"({"name": "a", "\u0000duplicate": 5})", true},
        {"list of names", R"({"name": "a", "\u0000duplicate": ["name"]})", true},
        {"list of numbers", R"({"name": "a", "\u0000duplicate": [1]})", true},
        {"empty list", R"({"name": "a", "\u0000duplicate": []})", true},
        {"nested", R"({"name": "a", "texts": {"\u0000duplicate": "x"}})", true},
        {"beside a real duplicate", R"({"name": "a", "\u0000duplicate": 1, "x": 1, "x": 2})",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_record_text<Sample>(c.text).has_value(), c.reads);
    }
    // In a map the name is a key like any other.
    const auto sample =
        read_record_text<Sample>(R"({"name": "a", "texts": {"\u0000duplicate": "x"}})");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->texts.size(), 1u);
    EXPECT_EQ(sample->texts.begin()->first, std::string("\0duplicate", 10));
    // Passed on unchanged, the member stays.
    const auto value = parse_json(R"({"\u0000duplicate": 1, "a": 1, "a": 2})").value();
    EXPECT_EQ(dump_compact(without_duplicate_marks(value)), R"({"\u0000duplicate":1,"a":2})");
}

TEST(RecordReading, ErrorNamesTheMember) {
    const auto failed = read_record_text<Sample>(R"({"name": "a", "level": "high"})");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().chain_text(), "member `level`: expected an integer, found a text");
}

TEST(JsonWriting, ReplacesInvalidUtf8InsteadOfFailing) {
    const Json value = std::string("a\xff");
    EXPECT_EQ(dump_compact(value), "\"a\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace morvathen
