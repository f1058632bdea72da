// The nesting limit: how deep JSON text and values nest, and the parser refusing what is deeper.
#include "core/json_depth.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanta {
namespace {

// Builds empty arrays nested depth levels deep: 3 gives [[[]]].
std::string arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonDepth, TheTextScanCountsBracketsOutsideStringsOnly) {
    const struct {
        const char* rule;
        std::string text;
        std::size_t depth;
    } cases[] = {
        {"a scalar has no depth", "12", 0},
        {"objects and arrays count alike", R"({"a":[{"b":[]}]})", 4},
        {"siblings do not add up", "[[1],[2],[[3]]]", 3},
        {"brackets inside a string are text", R"(["[[[{{{"])", 1},
        {"an escaped quote does not end the string", R"(["\"[[[", "]]]"])", 1},
        {"an escaped backslash does end it", R"(["\\",[[]]])", 3},
    };
    // Accepting the stated depth and refusing one less pins the depth exactly. Depth 0 skips the
    // second check because the unsigned subtraction would wrap round to a huge limit.
    for (const auto& c : cases) {
        EXPECT_TRUE(nestsWithin(c.text, c.depth)) << c.rule;
        if (c.depth > 0) {
            EXPECT_FALSE(nestsWithin(c.text, c.depth - 1)) << c.rule;
        }
    }
}

TEST(JsonDepth, ParsingRefusesTextNestedDeeperThanTheLimitWithoutCrashing) {
    EXPECT_EQ(parseJsonText(arrays(kMaxJsonDepth)), Json::parse(arrays(kMaxJsonDepth)));
    // Too deep a text gives a discarded value, not an exception. The large depths would show a
    // parser that recursed before checking the limit.
    for (const std::size_t depth : {kMaxJsonDepth + 1, std::size_t{20'000}, std::size_t{200'000}})
        EXPECT_TRUE(parseJsonText(arrays(depth)).is_discarded()) << depth;
    // A tighter limit applies to what the quick reader reads too.
    EXPECT_TRUE(parseJsonText(arrays(3), 2).is_discarded());
    EXPECT_EQ(parseJsonText(arrays(3), 3), Json::parse(arrays(3)));
}

TEST(JsonDepth, AValuesDepthIsWalkedWithoutRecursionAndCanWeighContainers) {
    EXPECT_EQ(nestingDepth(Json(5)), 0u);
    EXPECT_EQ(nestingDepth(Json::object()), 1u);
    // The longest path counts: object, array, object, array make 4, and the shallower member c
    // adds nothing.
    EXPECT_EQ(nestingDepth(Json::parse(R"({"a":[1,{"b":[]}],"c":{}})")), 4u);
    const auto twiceForObjects = [](const Json& container) -> std::size_t { return container.is_object() ? 2 : 1; };
    // With objects weighing 2 and arrays 1, the path adds up to 1 + 2 + 1 + 2 = 6.
    EXPECT_EQ(nestingDepth(Json::parse(R"([{"a":[{}]}])"), twiceForObjects), 6u);

    Json deep = 0;
    // Each round wraps the value in one more array. Moving it keeps a round cheap, where copying
    // would duplicate the whole nest built so far.
    for (int i = 0; i < 200'000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    EXPECT_EQ(nestingDepth(deep), 200'000u);
}

} // namespace
} // namespace korvanta
