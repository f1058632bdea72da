/*
 * Checks that a copied map behaves as an independent value while sharing storage with its source.
 * One test fills a map, copies it and then writes to both sides in turn, looking after each step
 * for records that leaked across. The order of writes matters, since both sides must append at the
 * same position, 1000, to show that neither overwrites the other.
 */
#include "domain/record_map.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

RecordPtr record(int n) {
    return std::make_shared<const Json>(Json{{"n", n}});
}

TEST(RecordMap, KeepsInsertionOrderAndCopiesNeverSeeEachOthersWrites) {
    RecordMap original;
    // The ids count down while the records count up, so insertion order differs from id order:
    // "id999" comes first with 0, "id500" holds 499 and "id0" comes last with 999.
    for (int i = 0; i < 1000; ++i)
        original.set("id" + std::to_string(999 - i), record(i));

    RecordMap copy = original;
    copy.set("id500", record(-1));   // replace in a shared chunk
    copy.set("fresh", record(-2));   // append
    original.set("id0", record(-3)); // write the original after the copy

    EXPECT_EQ(original.find("id500")->at("n"), 499);
    EXPECT_EQ(copy.find("id500")->at("n"), -1);
    EXPECT_EQ(original.find("fresh"), nullptr);
    EXPECT_EQ(copy.find("fresh")->at("n"), -2);
    EXPECT_EQ(copy.find("id0")->at("n"), 999);
    EXPECT_EQ(original.find("id0")->at("n"), -3);
    EXPECT_EQ(original.size(), 1000u);
    EXPECT_EQ(copy.size(), 1001u);
    EXPECT_EQ(*copy.positionOf("fresh"), 1000u);

    // Both copies append at the same position: each keeps its own record there.
    original.set("branch", record(-4));
    EXPECT_EQ(original.find("branch")->at("n"), -4);
    EXPECT_EQ(original.find("fresh"), nullptr);
    EXPECT_EQ(copy.find("branch"), nullptr);
    EXPECT_EQ(copy.find("fresh")->at("n"), -2);
    copy.set("after", record(-5));
    EXPECT_EQ(*copy.positionOf("after"), 1001u);
    EXPECT_EQ(original.find("after"), nullptr);

    std::vector<std::string> ids;
    copy.forEach([&](const std::string& id, const RecordPtr&) { ids.push_back(id); });
    ASSERT_EQ(ids.size(), 1002u);
    EXPECT_EQ(ids.front(), "id999");
    EXPECT_EQ(ids[999], "id0");
    EXPECT_EQ(ids[1000], "fresh");
}

} // namespace
} // namespace korvanta
