// Commits prepared on the owner's thread and written on another: compact at once when they leave
// enough dead lines, never on top of a commit that came first, and never beside a compaction.
#include "storage/database.h"
#include "storage/storage_error.h"
#include "support/log_lines.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <thread>

namespace korvanta::storage {
namespace {

using test::readFile;
using test::recordLinesOf;
using test::TempDir;

// Copies the records by value, so the result can still be compared after the database is closed.
std::map<std::string, Json> entities(const Database& db) {
    std::map<std::string, Json> found;
    db.forEach("entities", [&](const std::string& key, const RecordPtr& value) { found[key] = *value; });
    return found;
}

// One transaction writes 21 records: k100 to k119 with v from 0 to 19, and the session. The tests
// count lines from that 21, and k105 holds 5 until a prepared commit changes it.
std::unique_ptr<Database> seeded(const std::filesystem::path& path, DatabaseOptions options = {}) {
    auto db = Database::open(path, std::move(options));
    db->transaction([&](Transaction& t) {
        for (int i = 0; i < 20; ++i)
            t.put("entities", "k" + std::to_string(100 + i), Json{{"v", i}});
        t.put("auth", "session", Json{{"user", "s1"}});
    });
    return db;
}

// Every record replaced by a new one under the same key, as a restore does.
void replaceAll(Transaction& t, int v) {
    // The clear also removes records that are not put again, so the outcome does not depend on
    // which keys were there. For a seeded file it makes all 20 old entity lines dead.
    t.clear("entities");
    for (int i = 0; i < 20; ++i)
        t.put("entities", "k" + std::to_string(100 + i), Json{{"v", v}});
}

// The join comes before the return, so the references stay valid and the caller sees all that the
// worker did. An exception leaving the thread would end the whole process, so a body that throws
// has to be run another way.
void runElsewhere(PreparedCommit& prepared, const std::function<void(Transaction&)>& body) {
    std::thread worker([&] { prepared.run(body); });
    worker.join();
}

TEST(PreparedCommit, IsWrittenCompactAtOnceWhenItLeavesEnoughDeadLines) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = seeded(path);
    const auto prepared = db->prepareCommit();
    runElsewhere(*prepared, [](Transaction& t) { replaceAll(t, 7); });
    EXPECT_EQ(prepared->stores().get("entities", "k105")->at("v"), 7);
    EXPECT_EQ(db->get("entities", "k105")->at("v"), 5); // memory follows only with finishCommit
    ASSERT_TRUE(db->finishCommit(*prepared));

    EXPECT_EQ(recordLinesOf(path), 21u); // not 21 + 20 lines appended first
    EXPECT_EQ(db->obsoleteLineCount(), 0u);
    EXPECT_EQ(db->get("entities", "k105")->at("v"), 7);
    db->put("entities", "after", Json{{"v", 1}});
    const auto inMemory = entities(*db);
    db.reset();
    EXPECT_EQ(entities(*Database::open(path)), inMemory);
}

TEST(PreparedCommit, BelowTheThresholdsIsAppended) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = seeded(path);
    const auto prepared = db->prepareCommit();
    // A new key makes no line dead, so one line is added to the 21.
    runElsewhere(*prepared, [](Transaction& t) { t.put("entities", "new", Json{{"v", 1}}); });
    ASSERT_TRUE(db->finishCommit(*prepared));
    EXPECT_EQ(recordLinesOf(path), 22u);
    db.reset();
    EXPECT_EQ(Database::open(path)->get("entities", "new")->at("v"), 1);
}

TEST(PreparedCommit, IsNotWrittenWhenAnotherCommitCameFirst) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = seeded(path);
    const auto prepared = db->prepareCommit();
    db->remove("auth", "session"); // a logout while the prepared commit is being built
    // Read after the removal, so that the comparison shows that the prepared commit itself wrote
    // nothing.
    const std::string fileBefore = readFile(path);
    runElsewhere(*prepared, [](Transaction& t) { replaceAll(t, 7); });
    EXPECT_FALSE(db->finishCommit(*prepared));
    EXPECT_EQ(readFile(path), fileBefore);
    EXPECT_EQ(db->get("entities", "k105")->at("v"), 5);

    // Prepared again on the latest records, it goes through and keeps the logout.
    const auto again = db->prepareCommit();
    runElsewhere(*again, [](Transaction& t) { replaceAll(t, 7); });
    ASSERT_TRUE(db->finishCommit(*again));
    db.reset();
    const auto reopened = Database::open(path);
    EXPECT_EQ(reopened->get("entities", "k105")->at("v"), 7);
    EXPECT_EQ(reopened->get("auth", "session"), nullptr);
}

TEST(PreparedCommit, ACommitMadeBeforeFinishCommitBuildsOnItsRecords) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = seeded(path);
    const auto prepared = db->prepareCommit();
    runElsewhere(*prepared, [](Transaction& t) { replaceAll(t, 7); });
    db->put("auth", "session", Json{{"user", "s2"}}); // lands between the write and finishCommit
    // The new value is visible before finishCommit: the put had to take over the written commit
    // first, or its own record would rest on the old ones.
    EXPECT_EQ(db->get("entities", "k105")->at("v"), 7);
    EXPECT_TRUE(db->finishCommit(*prepared));
    const auto inMemory = entities(*db);
    db.reset();
    const auto reopened = Database::open(path);
    EXPECT_EQ(entities(*reopened), inMemory);
    EXPECT_EQ(reopened->get("auth", "session")->at("user"), "s2");
}

TEST(PreparedCommit, OneWhoseBodyThrowsWritesNothingAndLeavesCompactionFree) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = seeded(path);
    const std::string fileBefore = readFile(path);
    {
        // The inner scope destroys the prepared commit before the puts below. run is called on
        // this thread because EXPECT_THROW can catch only what is thrown here.
        const auto prepared = db->prepareCommit();
        EXPECT_THROW(prepared->run([](Transaction& t) {
            replaceAll(t, 7);
            throw StorageError("refused");
        }),
                     StorageError);
        EXPECT_FALSE(db->finishCommit(*prepared));
    }
    EXPECT_EQ(readFile(path), fileBefore);
    // Without a compaction the six overwrites would leave six dead lines: the seeded k100 and the
    // first five new ones.
    for (int i = 0; i < 6; ++i)
        db->put("entities", "k100", Json{{"v", -i}});
    db->waitForCompaction();
    EXPECT_EQ(db->obsoleteLineCount(), 0u);
}

TEST(PreparedCommit, WaitsForARunningCompactionBeforeItWrites) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // Declared before the database, so they outlive the compaction step that refers to them.
    std::promise<void> held;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future();
    // Only the first twin is held. The flag sits behind a shared pointer so that copies of the
    // callback share it; a second set_value on the same promise would throw.
    auto db = seeded(path, {FileIo::posix(), [&, first = std::make_shared<bool>(true)](CompactionStep step) {
                                if (step != CompactionStep::TwinWritten || !std::exchange(*first, false))
                                    return;
                                held.set_value();
                                released.wait();
                            }});
    for (int i = 0; i < 6; ++i)
        db->put("entities", "k100", Json{{"v", -i}});
    // From here on a compaction is surely under way and stopped after writing its twin.
    held.get_future().wait();

    const auto prepared = db->prepareCommit();
    // runElsewhere would never return here, as it joins at once while the compaction is still
    // held.
    std::thread worker([&] { prepared->run([](Transaction& t) { replaceAll(t, 7); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // time enough to write over the twin if it did not wait
    release.set_value();
    worker.join();
    ASSERT_TRUE(db->finishCommit(*prepared));
    db->waitForCompaction();
    EXPECT_FALSE(db->lastCompactionError().has_value());
    const auto inMemory = entities(*db);
    // The overwrites ended at -5, so 7 shows that the prepared commit came last.
    EXPECT_EQ(inMemory.at("k100"), Json({{"v", 7}}));
    db.reset();
    const auto reopened = Database::open(path);
    EXPECT_FALSE(reopened->openingReport().replay.damaged());
    EXPECT_EQ(entities(*reopened), inMemory);
}

} // namespace
} // namespace korvanta::storage
