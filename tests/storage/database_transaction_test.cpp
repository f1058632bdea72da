// Commits: what they append, when they compact, and that a failed one leaves no trace.
#include "core/json_depth.h"
#include "storage/database.h"
#include "storage/storage_error.h"
#include "support/log_lines.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace korvanta::storage {
namespace {

using test::readFile;
using test::recordLinesOf;
using test::TempDir;

// A database holding `records` distinct records, one line each.
std::unique_ptr<Database> seeded(const std::filesystem::path& path, int records,
                                 std::shared_ptr<FileIo> io = FileIo::posix()) {
    // The braces set only the first option, the file access; the others keep their defaults.
    auto db = Database::open(path, {io});
    // One transaction makes all the records a single commit without dead lines. Numbering from 100
    // gives keys of equal length, so they sort in number order up to k999.
    db->transaction([&](Transaction& t) {
        for (int i = 0; i < records; ++i)
            t.put("entities", "k" + std::to_string(100 + i), Json{{"v", i}});
    });
    return db;
}

TEST(DatabaseTransaction, CompactsOnlyWhenDeadLinesPassBothThresholds) {
    const struct {
        const char* rule;
        int overwrites;
        bool compacts;
    } cases[] = {
        {"six dead lines of 26 pass both thresholds", 6, true},
        {"five dead lines are never enough", 5, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        auto db = seeded(path, 20);
        // Each overwrite hits another key and makes that key's first line dead. Six of them give
        // 26 lines, 6 dead, and the file shrinks back to 20; five give 25 lines, and all of them
        // stay.
        for (int i = 0; i < c.overwrites; ++i)
            db->put("entities", "k" + std::to_string(100 + i), Json{{"v", -i}});
        // Compaction runs on a worker thread, so the lines may be counted only after it has
        // finished.
        db->waitForCompaction();
        EXPECT_EQ(recordLinesOf(path), c.compacts ? 20u : 20u + c.overwrites) << c.rule;
        EXPECT_EQ(db->obsoleteLineCount(), c.compacts ? 0u : static_cast<std::size_t>(c.overwrites)) << c.rule;
        // The first overwrite writes -0, which is 0 for an integer, so both cases expect the same
        // value.
        EXPECT_EQ(db->get("entities", "k100")->at("v"), 0) << c.rule;
    }
}

TEST(DatabaseTransaction, ARecordPutTwiceThenDeletedLeavesThreeLinesUntilCompaction) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = Database::open(path);
    db->put("entities", "gone", Json{{"v", 1}});
    db->put("entities", "gone", Json{{"v", 2}});
    db->remove("entities", "gone");
    // Deleting only appends a line, so both old values are still in the file.
    EXPECT_EQ(recordLinesOf(path), 3u);
    EXPECT_NE(readFile(path).find("gone"), std::string::npos);
    db->compact();
    // Even the deletion line goes: a compacted file has no earlier line for it to cancel.
    EXPECT_EQ(readFile(path).find("gone"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("~korvanta.db")));
}

TEST(DatabaseTransaction, ClearDeletesEveryRecordOfOneStore) {
    TempDir dir;
    auto db = seeded(dir.file("korvanta.db"), 3);
    db->put("auth", "session", Json{{"user", "u"}});
    db->transaction([](Transaction& t) {
        t.put("entities", "new", Json{{"v", 9}});
        // The clear also covers "new", which was put earlier in the same transaction and is not
        // yet committed.
        t.clear("entities");
    });
    EXPECT_EQ(db->count("entities"), 0u);
    EXPECT_EQ(db->count("auth"), 1u);
    // Closing releases the lock, and the new opening shows that the deletions reached the file and
    // not just memory.
    db.reset();
    EXPECT_EQ(Database::open(dir.file("korvanta.db"))->count("entities"), 0u);
}

TEST(DatabaseTransaction, ABodyThatThrowsWritesNothing) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = seeded(path, 2);
    const std::string before = readFile(path);
    // The put is held back until the body returns, so an exception leaves nothing to undo in file
    // or memory, and it reaches the caller with its own type.
    EXPECT_THROW(db->transaction([](Transaction& t) {
        t.put("entities", "k100", Json{{"v", 42}});
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(db->get("entities", "k100")->at("v"), 0);
}

// Writes a few bytes of every request and then fails, as a full disk does part-way through.
// A compaction calls it from its worker thread, hence the atomics.
class FailingIo final : public FileIo {
public:
    std::atomic<bool> failWrites = false;
    std::atomic<bool> failSync = false;
    std::atomic<int> syncBudget = -1; // when not negative, syncs beyond this many fail
    std::atomic<int> syncs = 0;

    // With failWrites set, the first call writes at most 7 bytes and reports that short count as a
    // success; the calls after it fail with ENOSPC. A caller that goes on with the rest of its
    // data thus fails with a torn line already in the file.
    ssize_t write(int fd, const char* data, std::size_t size) override {
        if (failWrites) {
            if (m_partWritten) {
                errno = ENOSPC;
                return -1;
            }
            m_partWritten = true;
            return ::write(fd, data, std::min<std::size_t>(size, 7));
        }
        return ::write(fd, data, size);
    }
    int datasync(int fd) override {
        // Counted before the outcome is known, so failed syncs are included.
        ++syncs;
        // The budget is tested before it is spent: with 1, the first sync succeeds and lowers it
        // to 0, and from then on syncs fail with EIO. A negative budget is never lowered and sets
        // no limit.
        if (failSync || syncBudget == 0) {
            errno = EIO;
            return -1;
        }
        if (syncBudget > 0)
            --syncBudget;
        return ::fdatasync(fd);
    }

private:
    // Never reset, so one object gives a single short write in its life; failures after that write
    // nothing.
    std::atomic<bool> m_partWritten = false;
};

TEST(DatabaseTransaction, AFailedWriteOrSyncLeavesFileAndMemoryAsTheyWere) {
    // The first round breaks off inside the write. The second lets all bytes through and fails the
    // sync, so a whole commit is in the file and has to be cut off again.
    for (const bool failWrites : {true, false}) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        const auto io = std::make_shared<FailingIo>();
        auto db = seeded(path, 2, io);
        const std::string before = readFile(path);

        io->failWrites = failWrites;
        io->failSync = !failWrites;
        EXPECT_THROW(db->transaction([](Transaction& t) {
            t.put("entities", "k100", Json{{"v", 42}});
            t.put("entities", "fresh", Json{{"v", 1}});
        }),
                     StorageError);
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(db->get("entities", "k100")->at("v"), 0);
        EXPECT_EQ(db->get("entities", "fresh"), nullptr);

        // The same open database must go on working after the failure, without being reopened. The
        // value 2 tells this commit from the failed one, which tried to write 1.
        io->failWrites = io->failSync = false;
        db->put("entities", "fresh", Json{{"v", 2}});
        db.reset();
        EXPECT_EQ(Database::open(path)->get("entities", "fresh")->at("v"), 2);
    }
}

TEST(DatabaseTransaction, BytesLeftBehindTheLastCommitAreTakenBackBeforeTheNextOne) {
    // What a failed commit leaves when the file cannot even be cut back: half a line, no marker.
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = seeded(path, 2);
    {
        // Written past the database, which does not know the file has grown. The stream closes
        // with its block, so the bytes are in the file before the next commit.
        std::ofstream leftover(path, std::ios::binary | std::ios::app);
        leftover << "{\"key\":\"k100\",\"store\":\"entities\",\"value\":{\"v\":99}}\n{\"key\":\"k1";
    }
    // This commit must first cut the file back to the end of the last one. Otherwise its marker
    // would also close the leftover line and k100 would become 99, and the half line would run
    // into the new record.
    db->put("entities", "after", Json{{"v", 1}});
    db.reset();
    const auto reopened = Database::open(path);
    EXPECT_FALSE(reopened->openingReport().replay.damaged());
    EXPECT_EQ(reopened->get("entities", "k100")->at("v"), 0);
    EXPECT_EQ(reopened->get("entities", "after")->at("v"), 1);
}

TEST(DatabaseTransaction, ARecordIsStoredOnlyWhenItsLineCanBeReadBack) {
    // The line's own object is one level; a map that looks typed is written wrapped, in two.
    const auto nested = [](std::size_t depth, bool typed) {
        // The number in the middle adds no level. The value grows from the inside outwards by
        // moves, so no step copies what is already nested.
        Json value = 1;
        for (std::size_t i = 0; i < depth; ++i) {
            Json outer = typed ? Json::object() : Json::array();
            if (typed)
                outer["@t"] = std::move(value);
            else
                outer.push_back(std::move(value));
            value = std::move(outer);
        }
        return value;
    };
    // A typed map costs two levels, itself and its wrapper: 127 of them and the line's object make
    // 2 * 127 + 1 = 255, while 128 make 257. The limit of 256 lies between the two.
    struct {
        const char* rule;
        Json value;
        bool stored;
    } cases[] = {
        {"255 levels make a line of 256", nested(255, false), true},
        {"256 levels make a line of 257", nested(256, false), false},
        {"127 wrapped maps make a line of 255", nested(127, true), true},
        {"128 wrapped maps make a line of 257", nested(128, true), false},
        {"20,000 levels", nested(20'000, false), false},
    };
    // Not const, because a refused value is moved out of its case.
    for (auto& c : cases) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        auto db = seeded(path, 1);
        const std::string before = readFile(path);
        if (c.stored) {
            // Copied here, since the value is compared again after the reopening.
            db->put("entities", "deep", c.value);
            db.reset();
            EXPECT_EQ(*Database::open(path)->get("entities", "deep"), c.value) << c.rule;
        } else {
            EXPECT_THROW(db->transaction([&](Transaction& t) {
                t.put("entities", "k100", Json{{"v", 5}});
                // Moved, not copied: copying 20,000 levels recurses as deep as the value.
                t.put("entities", "deep", std::move(c.value));
            }),
                         NestingError)
                << c.rule;
            // The harmless put of k100 before the deep one is discarded with it: one unstorable
            // record refuses the whole transaction.
            EXPECT_EQ(readFile(path), before) << c.rule;
            EXPECT_EQ(db->get("entities", "k100")->at("v"), 0) << c.rule;
        }
    }
}

TEST(DatabaseTransaction, ACommitIsSyncedBeforeItReturns) {
    TempDir dir;
    const auto io = std::make_shared<FailingIo>();
    auto db = Database::open(dir.file("korvanta.db"), {io});
    // Taken after opening, so that syncs made while creating the file do not count.
    const int syncsBefore = io->syncs;
    db->put("entities", "a", Json{{"v", 1}});
    EXPECT_EQ(io->syncs, syncsBefore + 1);
}

TEST(DatabaseTransaction, ACompactionThatFailsKeepsTheCommittedChange) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    const auto io = std::make_shared<FailingIo>();
    auto db = seeded(path, 20, io);
    // Five dead lines stay just below the threshold, so no compaction has started when the budget
    // is set.
    for (int i = 0; i < 5; ++i)
        db->put("entities", "k100", Json{{"v", i}});

    io->syncBudget = 1; // the sixth overwrite's commit syncs; the compaction it starts cannot
    db->put("entities", "k100", Json{{"v", 99}});
    // The wait has to come before the budget is lifted, or the worker might still get a sync that
    // succeeds.
    db->waitForCompaction();
    // The put did not throw, because its own commit was already synced; the failure of the
    // compaction is reported only here.
    EXPECT_TRUE(db->lastCompactionError().has_value());
    EXPECT_FALSE(std::filesystem::exists(dir.file("~korvanta.db")));

    io->syncBudget = -1;
    // A new key adds no dead line, but the six old ones are still there, so this commit starts the
    // compaction again, and its success clears the error.
    db->put("entities", "after", Json{{"v", 1}});
    db->waitForCompaction();
    EXPECT_FALSE(db->lastCompactionError().has_value());
    db.reset();
    const auto reopened = Database::open(path);
    EXPECT_EQ(reopened->get("entities", "k100")->at("v"), 99);
    EXPECT_EQ(reopened->get("entities", "after")->at("v"), 1);
}

} // namespace
} // namespace korvanta::storage
