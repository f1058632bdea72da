// The snapshot document that backups and parked accounts hold.
#include "domain/accounts/snapshot.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

using test::StoreFixture;

// Records are written out as a snapshot document and read back. synchronizationData takes them
// from a store, encodeSnapshot from a given map, and decodeSnapshotItems returns the items, or
// null when there is no readable items map. The written text is compared character by character,
// so the order of fields matters too. Decoding does not judge the records themselves.
TEST(Snapshot, SynchronizationDataHoldsEveryRecordAsItIsInStoreOrder) {
    StoreFixture f([](storage::Transaction& t) {
        // b is put before a but comes out after it, and the deleted customer is written like any
        // other record.
        t.put("entities", "b", Json{{"id", "b"}, {"kind", "device"}, {"name", "بلايستيشن"}, {"rate", 5000}});
        t.put("entities", "a", Json{{"id", "a"}, {"kind", "customer"}, {"name", "x"}, {"deleted", true}});
    });
    EXPECT_EQ(synchronizationData(*f.store),
              R"({"format":"korvanta","version":1,"createdAt":"2026-03-05T18:00:00.000Z","items":{)"
              R"("a":{"id":"a","kind":"customer","name":"x","deleted":true},)"
              R"("b":{"id":"b","kind":"device","name":"بلايستيشن","rate":5000}}})");
}

TEST(Snapshot, AnEmptyStoreGivesAnEmptyItemsMap) {
    StoreFixture f;
    const std::string text = synchronizationData(*f.store);
    EXPECT_EQ(text, R"({"format":"korvanta","version":1,"createdAt":"2026-03-05T18:00:00.000Z","items":{}})");
    const auto items = decodeSnapshotItems(text);
    // An empty map is a valid result and differs from the null given for unreadable text.
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 0u);
}

TEST(Snapshot, DecodingGivesBackTheRecordsInDocumentOrder) {
    RecordMap items;
    // The ids z, a, m are out of alphabetical order, so a decoder that sorted them would fail. The
    // quotes and the line break test escaping.
    items.set("z", std::make_shared<const Json>(Json{{"id", "z"}, {"kind", "order"}, {"notes", "\"سكر\"\n"}}));
    items.set("a", std::make_shared<const Json>(Json{{"id", "a"}, {"kind", "leg"}, {"moves", {{{"to", "x"}}}}}));
    items.set("m", std::make_shared<const Json>(Json{{"id", "m"}, {"kind", "product"}, {"price", 5.5}}));
    const auto decoded = decodeSnapshotItems(encodeSnapshot(items, date("2026-03-05T18:00:00Z")));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(decoded->idAt(i), items.idAt(i));
        // Comparing the dumped text also covers field order and the way numbers are written, such
        // as 5.5.
        EXPECT_EQ(decoded->recordAt(i)->dump(), items.recordAt(i)->dump());
    }
}

TEST(Snapshot, TextWithoutAnItemsMapDecodesToNothing) {
    // The last text is cut off before its closing braces: a damaged document gives nothing, not
    // the records read so far.
    for (const char* text :
         {"", "not json", "[]", R"({"format":"korvanta"})", R"({"items":[{"id":"a"}]})", R"({"items":{"a":{"id":"a"})"})
        EXPECT_EQ(decodeSnapshotItems(text), nullptr) << text;
}

TEST(Snapshot, ARecordThatIsNotAMapIsKeptForValidationToRefuse) {
    const auto decoded = decodeSnapshotItems(R"({"items":{"a":5,"b":{"id":"b"}},"format":"korvanta"})");
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2u);
    // The bare number 5 survives decoding, so validation can refuse the whole data instead of a
    // record vanishing silently.
    EXPECT_EQ(*decoded->find("a"), 5);
}

} // namespace
} // namespace korvanta
