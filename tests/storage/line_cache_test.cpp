// The lines of large records, kept so that compactions copy them instead of writing them anew.
#include "storage/database.h"
#include "storage/line_cache.h"
#include "storage/rendered_record.h"
#include "storage/value_codec.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace korvanta::storage {
namespace {

// `3 << 20` is 3 * 1,048,576 = 3,145,728 filler characters, so a rendered line runs past 3 MB.
// Each call builds a separate object, so tests compare the values behind the pointers unless they
// hold on to one.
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
    // The same record object under another key, then another store: a line looked up by the record
    // alone would come back naming r1 or sync_recovery.
    EXPECT_EQ(*cache.putLine("sync_recovery", "r2", copy), putLine("sync_recovery", "r2", *copy));
    EXPECT_EQ(*cache.putLine("account_spaces", "r1", copy), putLine("account_spaces", "r1", *copy));

    const RenderedRecord ahead("sync_recovery", "r3", large('z'));
    EXPECT_EQ(*ahead.line(), putLine("sync_recovery", "r3", *ahead.value()));
    cache.keep(ahead.store(), ahead.key(), ahead.value(), ahead.line());
    // Compares pointers, not text: the cache must hand back the very line given to `keep`, as an
    // equal one rendered again would fail here.
    EXPECT_EQ(cache.putLine("sync_recovery", "r3", ahead.value()), ahead.line());
}

// A commit stores a record rendered ahead by its line, byte for byte what a plain put writes,
// whether appended or written compacted; a later write of its key in the same commit wins.
TEST(LineCache, RecordsRenderedAheadAreStoredAsAPlainPutStoresThem) {
    test::TempDir dir;
    // Gives the file's bytes after the commit and again after compaction; `db` goes out of scope
    // on return, before the file is reopened below.
    const auto write = [&](const std::string& name, bool ahead) {
        auto db = Database::open(dir.file(name));
        db->transaction([&](Transaction& t) {
            if (ahead) {
                t.put(RenderedRecord("sync_recovery", "r1", large('x')));
                t.put(RenderedRecord("sync_recovery", "r2", large('y')));
            } else {
                t.put("sync_recovery", "r1", large('x'));
                t.put("sync_recovery", "r2", large('y'));
            }
            // Runs in both branches, so r2's large line is already part of the commit when the
            // small value replaces it.
            t.put("sync_recovery", "r2", Json{{"data", "small"}});
        });
        // Has to be read before `compact()`, which rewrites the file.
        const std::string appended = test::readFile(dir.file(name));
        db->compact();
        return std::pair(appended, test::readFile(dir.file(name)));
    };
    const auto plain = write("plain.db", false);
    const auto ahead = write("ahead.db", true);
    EXPECT_EQ(ahead.first, plain.first);
    EXPECT_EQ(ahead.second, plain.second);
    // Equal bytes could still be equally wrong, so the records are also read back.
    const auto reopened = Database::open(dir.file("ahead.db"));
    EXPECT_EQ(*reopened->get("sync_recovery", "r1"), *large('x'));
    EXPECT_EQ(reopened->get("sync_recovery", "r2")->at("data"), "small");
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
    // r2 shrinks between two compactions: a line still kept for its large value would resurface in
    // the second.
    db->put("sync_recovery", "r2", Json{{"data", "small"}});
    db->compact();
    // Lets go of the database first, so the values below come from the file and not from memory.
    db.reset();
    const auto reopened = Database::open(path);
    EXPECT_FALSE(reopened->openingReport().replay.damaged());
    EXPECT_EQ(*reopened->get("sync_recovery", "r1"), *large('x'));
    EXPECT_EQ(reopened->get("sync_recovery", "r2")->at("data"), "small");
}

} // namespace
} // namespace korvanta::storage
