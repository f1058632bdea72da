/*
 * Checks the stored form of values in which a map of one member beginning with @ is wrapped in a
 * further @ map: each case is encoded, decoded back and asked whether it needs escaping.
 */
#include "storage/value_codec.h"

#include <gtest/gtest.h>

namespace korvanta::storage {
namespace {

TEST(ValueCodec, EscapesExactlyTheMapsThatLookTyped) {
    const struct {
        const char* rule;
        Json value;
        const char* stored;
    } cases[] = {
        {"plain values pass as they are", Json{{"a", 1}, {"b", {1, 2}}}, R"({"a":1,"b":[1,2]})"},
        {"one member starting with @ is wrapped", Json{{"@x", 1}}, R"({"@":{"@x":1}})"},
        {"a lone @ member is wrapped too", Json{{"@", 1}}, R"({"@":{"@":1}})"},
        {"two members never look typed", Json{{"@x", 1}, {"y", 2}}, R"({"@x":1,"y":2})"},
        {"nested maps and lists are escaped", Json{{"l", {Json{{"@t", {{"@u", 1}}}}}}},
         R"({"l":[{"@":{"@t":{"@":{"@u":1}}}}]})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeValue(c.value).dump(), c.stored) << c.rule;
        EXPECT_EQ(decodeValue(Json::parse(c.stored)), c.value) << c.rule;
        // needsEscape has to agree with encodeValue: true for {"@x":1}, whose stored text differs,
        // false for {"@x":1,"y":2}.
        EXPECT_EQ(needsEscape(c.value), std::string(c.stored) != c.value.dump()) << c.rule;
    }
}

} // namespace
} // namespace korvanta::storage
