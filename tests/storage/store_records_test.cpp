// The records of a store: ordered like a map whatever the order of the writes, and a copy that
// stays exactly as it was taken while the original goes on changing.
#include "storage/store_records.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace korvanta::storage {
namespace {

using Reference = std::map<std::string, int>;

RecordPtr value(int v) {
    return std::make_shared<const Json>(Json{{"v", v}});
}

Reference contents(const StoreRecords& records) {
    Reference found;
    std::string previous;
    for (const auto& [key, record] : records) {
        EXPECT_TRUE(found.empty() || previous < key) << "keys out of order at " << key;
        previous = key;
        found[key] = record->at("v").get<int>();
    }
    EXPECT_EQ(found.size(), records.size());
    return found;
}

// Random puts, overwrites and removals over a key space large enough to split and empty chunks,
// checked against a map after every batch, with copies taken along the way checked at the end.
TEST(StoreRecords, StaysOrderedAndCopiesStayAsTakenThroughRandomWrites) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> keyOf(0, 3'000);
    StoreRecords records;
    Reference reference;
    std::vector<std::pair<StoreRecords, Reference>> copies;
    for (int batch = 0; batch < 40; ++batch) {
        for (int i = 0; i < 500; ++i) {
            const std::string key = "k" + std::to_string(keyOf(random));
            if (random() % 4 == 0) {
                EXPECT_EQ(records.remove(key), reference.erase(key) == 1) << key;
            } else {
                const int v = static_cast<int>(random() % 1000);
                EXPECT_EQ(records.put(std::string(key), value(v)), reference.count(key) == 1) << key;
                reference[key] = v;
            }
        }
        ASSERT_EQ(contents(records), reference) << "batch " << batch;
        for (const auto& [key, v] : reference)
            ASSERT_EQ(records.get(key)->at("v"), v) << key;
        EXPECT_EQ(records.get("k-none"), nullptr);
        if (batch % 5 == 0)
            copies.emplace_back(records, reference);
    }
    for (const auto& [copy, expected] : copies)
        EXPECT_EQ(contents(copy), expected);
}

TEST(StoreRecords, RemovingEveryRecordLeavesAnEmptyStoreThatTakesNewOnes) {
    StoreRecords records;
    for (int i = 0; i < 1'000; ++i)
        records.put("k" + std::to_string(i), value(i));
    const StoreRecords before = records;
    for (int i = 999; i >= 0; --i)
        EXPECT_TRUE(records.remove("k" + std::to_string(i)));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(records.begin(), records.end());
    EXPECT_FALSE(records.remove("k1"));
    records.put("b", value(2));
    records.put("a", value(1));
    EXPECT_EQ(contents(records), (Reference{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(before.size(), 1'000u);
    EXPECT_EQ(before.get("k500")->at("v"), 500);
}

} // namespace
} // namespace korvanta::storage
