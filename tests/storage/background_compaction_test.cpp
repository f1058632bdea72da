// Compaction on its worker thread: commits made meanwhile survive it, and a compaction that fails
// leaves the file and the records as they were.
#include "storage/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <future>
#include <map>
#include <thread>
#include <unistd.h>

namespace korvanta::storage {
namespace {

using test::readFile;
using test::TempDir;

constexpr char kHeader[] = "{\"version\":1,\"korvantaLog\":1}\n";

std::string marker(int commit) {
    return "{\"version\":1,\"korvantaLog\":1,\"commit\":" + std::to_string(commit) + "}\n";
}

std::string put(const std::string& key, int v) {
    return "{\"key\":\"" + key + "\",\"store\":\"entities\",\"value\":{\"v\":" + std::to_string(v) + "}}\n";
}

// Holds the compaction's worker the first time it reaches one step, until the test lets it go.
class StepGate {
public:
    explicit StepGate(std::optional<CompactionStep> step) : m_step(step), m_released(m_release.get_future()) {}

    void pass(CompactionStep step) {
        if (step != m_step || m_held.exchange(true))
            return;
        m_reached.set_value();
        m_released.wait();
    }
    void waitUntilHeld() { m_reached.get_future().wait(); }
    void release() { m_release.set_value(); }

private:
    std::optional<CompactionStep> m_step;
    std::atomic<bool> m_held = false;
    std::promise<void> m_reached;
    std::promise<void> m_release;
    std::shared_future<void> m_released;
};

bool isTwin(int fd) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return length > 0 &&
           std::string_view(target, static_cast<std::size_t>(length)).find("/~") != std::string_view::npos;
}

// Fails every write into the compaction's twin once armed, after letting a few bytes through, as
// a disk that fills up part-way does. Writes to the database file itself go through.
class FailingTwinIo final : public FileIo {
public:
    std::atomic<bool> armed = false;

    ssize_t write(int fd, const char* data, std::size_t size) override {
        if (armed && isTwin(fd)) {
            if (m_partWritten.exchange(true)) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, std::min<std::size_t>(size, 7));
        }
        return ::write(fd, data, size);
    }
    int datasync(int fd) override { return ::fdatasync(fd); }

private:
    std::atomic<bool> m_partWritten = false;
};

std::map<std::string, Json> entities(const Database& db) {
    std::map<std::string, Json> found;
    db.forEach("entities", [&](const std::string& key, const RecordPtr& value) { found[key] = *value; });
    return found;
}

// Syncs the compaction's twin slowly, as a busy disk does, so that a committer that never pauses
// lands commits during every round of carrying them over.
class SlowTwinIo final : public FileIo {
public:
    ssize_t write(int fd, const char* data, std::size_t size) override { return ::write(fd, data, size); }
    int datasync(int fd) override {
        if (isTwin(fd))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return ::fdatasync(fd);
    }
};

// Twenty records and five overwrites: one more overwrite passes both thresholds and starts a compaction.
std::unique_ptr<Database> nearlyDue(const std::filesystem::path& path, DatabaseOptions options) {
    auto db = Database::open(path, std::move(options));
    db->transaction([&](Transaction& t) {
        for (int i = 0; i < 20; ++i)
            t.put("entities", "k" + std::to_string(100 + i), Json{{"v", i}});
    });
    for (int i = 1; i <= 5; ++i)
        db->put("entities", "k100", Json{{"v", i}});
    return db;
}

TEST(BackgroundCompaction, CommitsMadeWhileItRunsAreCarriedOverAndSurviveIt) {
    for (const CompactionStep step : {CompactionStep::TwinWritten, CompactionStep::CaughtUp}) {
        SCOPED_TRACE(step == CompactionStep::TwinWritten ? "after the twin is written" : "just before the rename");
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        const auto gate = std::make_shared<StepGate>(step);
        auto db = nearlyDue(path, {FileIo::posix(), [gate](CompactionStep reached) { gate->pass(reached); }});
        db->put("entities", "k100", Json{{"v", 6}}); // commit 7 starts the compaction
        gate->waitUntilHeld();
        EXPECT_TRUE(db->compacting());

        db->put("entities", "k101", Json{{"v", 99}});
        db->remove("entities", "k102");
        db->put("entities", "fresh", Json{{"v", 1}});
        gate->release();
        db->waitForCompaction();

        EXPECT_FALSE(db->compacting());
        EXPECT_FALSE(db->lastCompactionError().has_value());
        EXPECT_FALSE(std::filesystem::exists(dir.file("~korvanta.db")));
        // The records as commit 7 left them, then the three commits made meanwhile as they were appended.
        std::string expected = kHeader;
        for (int i = 0; i < 20; ++i)
            expected += put("k" + std::to_string(100 + i), i == 0 ? 6 : i);
        expected += marker(7) + put("k101", 99) + marker(8) +
                    "{\"key\":\"k102\",\"deleted\":true,\"store\":\"entities\"}\n" + marker(9) + put("fresh", 1) +
                    marker(10);
        EXPECT_EQ(readFile(path), expected);
        EXPECT_EQ(db->lineCount(), 23u);
        EXPECT_EQ(db->obsoleteLineCount(), 2u);

        // Commits go on into the new file.
        db->put("entities", "after", Json{{"v", 2}});
        const auto inMemory = entities(*db);
        EXPECT_EQ(inMemory.at("k101"), Json({{"v", 99}}));
        EXPECT_EQ(inMemory.count("k102"), 0u);
        db.reset();
        const auto reopened = Database::open(path);
        EXPECT_FALSE(reopened->openingReport().replay.damaged());
        EXPECT_EQ(entities(*reopened), inMemory);
    }
}

TEST(BackgroundCompaction, CommitsThatNeverPauseDoNotPutItOffForGood) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = nearlyDue(path, {std::make_shared<SlowTwinIo>()});
    db->put("entities", "k100", Json{{"v", 6}});
    ASSERT_TRUE(db->compacting());

    int commits = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (db->compacting() && std::chrono::steady_clock::now() < giveUp)
        db->put("entities", "n" + std::to_string(commits++), Json{{"v", commits}});
    EXPECT_FALSE(db->compacting()) << "still carrying over after " << commits << " commits";
    db->waitForCompaction();
    EXPECT_FALSE(db->lastCompactionError().has_value());

    const auto inMemory = entities(*db);
    EXPECT_EQ(inMemory.size(), 20u + static_cast<std::size_t>(commits));
    db.reset();
    const auto reopened = Database::open(path);
    EXPECT_FALSE(reopened->openingReport().replay.damaged());
    EXPECT_EQ(entities(*reopened), inMemory);
}

TEST(BackgroundCompaction, OneThatFailsLeavesTheFileAndTheRecordsAsTheyWere) {
    const struct {
        const char* rule;
        bool failFromTheStart; // otherwise only when carrying over a commit made meanwhile
    } cases[] = {
        {"writing the twin fails", true},
        {"carrying over a commit made meanwhile fails", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        const auto io = std::make_shared<FailingTwinIo>();
        const auto gate = std::make_shared<StepGate>(
            c.failFromTheStart ? std::nullopt : std::optional<CompactionStep>(CompactionStep::TwinWritten));
        auto db = nearlyDue(path, {io, [gate](CompactionStep reached) { gate->pass(reached); }});
        io->armed = c.failFromTheStart;
        db->put("entities", "k100", Json{{"v", 6}});
        if (!c.failFromTheStart) {
            gate->waitUntilHeld();
            db->put("entities", "fresh", Json{{"v", 1}});
            io->armed = true;
            gate->release();
        }
        const std::string fileBefore = readFile(path);
        const auto recordsBefore = entities(*db);
        db->waitForCompaction();

        EXPECT_TRUE(db->lastCompactionError().has_value());
        EXPECT_FALSE(std::filesystem::exists(dir.file("~korvanta.db")));
        EXPECT_EQ(readFile(path), fileBefore);
        EXPECT_EQ(entities(*db), recordsBefore);
        EXPECT_EQ(db->lineCount(), c.failFromTheStart ? 26u : 27u);

        // The next commit compacts again, and this time it works.
        io->armed = false;
        db->put("entities", "after", Json{{"v", 2}});
        db->waitForCompaction();
        EXPECT_FALSE(db->lastCompactionError().has_value());
        EXPECT_EQ(db->obsoleteLineCount(), 0u);
        const auto inMemory = entities(*db);
        db.reset();
        EXPECT_EQ(entities(*Database::open(path)), inMemory);
    }
}

} // namespace
} // namespace korvanta::storage
