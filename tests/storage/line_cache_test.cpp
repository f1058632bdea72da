// The lines of large records, kept so that compactions copy them instead of writing them anew.
#include "storage/database.h"
#include "storage/line_cache.h"
#include "storage/value_codec.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace korvanta::storage {
namespace {

// Each call makes a new record of 3 << 20, or 3,145,728, filler characters, so two calls with the
// same filler are equal in content but are not the same object.
RecordPtr large(char filler) {
    return std::make_shared<const Json>(
        Json{{"at", "2026-03-05T18:00:00.000Z"}, {"data", std::string(3 << 20, filler)}});
}

TEST(LineCache, KeepsALargeRecordsLineForItsStoreAndKeyOnly) {
    LineCache cache;
    const RecordPtr copy = large('x');
    const auto first = cache.putLine("sync_recovery", "r1", copy);
    EXPECT_EQ(*first, putLine("sync_recovery", "r1", *copy));
    EXPECT_EQ(cache.putLine("sync_recovery", "r1", copy), first); // kept, not rendered again
    // A line names its store and key, so the line kept for r1 would be wrong here although the
    // record is the same object.
    EXPECT_EQ(*cache.putLine("sync_recovery", "r2", copy), putLine("sync_recovery", "r2", *copy));
    EXPECT_EQ(*cache.putLine("account_spaces", "r1", copy), putLine("account_spaces", "r1", *copy));
}

TEST(LineCache, LargeRecordsComeBackWholeThroughCompactions) {
    test::TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = Database::open(path);
    db->transaction([](Transaction& t) {
        t.put("sync_recovery", "r1", large('x'));
        t.put("sync_recovery", "r2", large('y'));
    });
    db->compact();
    // The compaction before this had the old r2 to write out. The next one must write the small
    // record, not bring back a line kept for the same store and key.
    db->put("sync_recovery", "r2", Json{{"data", "small"}});
    db->compact();
    db.reset();
    const auto reopened = Database::open(path);
    EXPECT_FALSE(reopened->openingReport().replay.damaged());
    EXPECT_EQ(*reopened->get("sync_recovery", "r1"), *large('x'));
    EXPECT_EQ(reopened->get("sync_recovery", "r2")->at("data"), "small");
}

} // namespace
} // namespace korvanta::storage
