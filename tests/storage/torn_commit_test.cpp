// A commit cut off at any byte, by a power cut or a kill during its write, is on the next opening
// applied whole or not at all, and the bytes that were cut are kept beside the file.
#include "storage/damaged_copy.h"
#include "storage/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

namespace korvanta::storage {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// The shop before the commit: a customer with credit, a running session, the sync state.
const Json kCustomerBefore = {{"id", "c1"}, {"kind", "customer"}, {"name", "منى"}, {"credit", 120}};
const Json kSessionBefore = {{"id", "s1"}, {"kind", "session"}, {"customer", "c1"}, {"closed", nullptr}};
const Json kSyncBefore = {{"dirty", true}, {"generation", 7}, {"revision", 0}};

// Ending the session: four records in one commit.
void endTheSession(Transaction& t) {
    t.put("entities", "c1", Json{{"id", "c1"}, {"kind", "customer"}, {"name", "منى"}, {"credit", 0}});
    t.put("entities", "s1",
          Json{{"id", "s1"}, {"kind", "session"}, {"customer", "c1"}, {"closed", "2026-03-05T18:00:00.000Z"}});
    t.put("entities", "p1", Json{{"id", "p1"}, {"kind", "payment"}, {"session", "s1"}, {"amount", 120}});
    t.put("sync", "state", Json{{"dirty", true}, {"generation", 8}, {"revision", 0}});
}

// Hundreds of openings, each repairing: what they write need not reach the disk.
class UnsyncedIo final : public FileIo {
public:
    ssize_t write(int fd, const char* data, std::size_t size) override { return ::write(fd, data, size); }
    int datasync(int) override { return 0; }
};

DatabaseOptions unsynced() {
    return {std::make_shared<UnsyncedIo>()};
}

enum class State { Before, After, Mixed };

State stateOf(const Database& db) {
    const bool before = *db.get("entities", "c1") == kCustomerBefore && *db.get("entities", "s1") == kSessionBefore &&
                        !db.get("entities", "p1") && *db.get("sync", "state") == kSyncBefore;
    const bool after = db.get("entities", "c1")->at("credit") == 0 &&
                       db.get("entities", "s1")->at("closed") != nullptr && db.get("entities", "p1") &&
                       db.get("sync", "state")->at("generation") == 8;
    return before ? State::Before : after ? State::After : State::Mixed;
}

const char* nameOf(State state) {
    return state == State::Before ? "before" : state == State::After ? "after" : "mixed";
}

// The bytes of a shop file before the commit and with it, the commit appended to the end.
struct Commit {
    std::string before;
    std::string after;
};

Commit writeCommit(const std::string& startingFile) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    writeFile(path, startingFile);
    Commit commit;
    {
        const auto db = Database::open(path);
        commit.before = readFile(path);
        db->transaction(endTheSession);
    }
    commit.after = readFile(path);
    return commit;
}

std::string recordLine(const std::string& store, const std::string& key, const Json& value) {
    return Json{{"key", key}, {"store", store}, {"value", value}}.dump() + "\n";
}

// A file written before commits were marked: no marker anywhere, as shops opened by earlier
// versions of the program hold it.
std::string unmarkedFile() {
    return "{\"version\":1,\"korvantaLog\":1}\n" + recordLine("entities", "c1", kCustomerBefore) +
           recordLine("entities", "s1", kSessionBefore) + recordLine("sync", "state", kSyncBefore);
}

std::string markedFile() {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    Database::open(path)->transaction([](Transaction& t) {
        t.put("entities", "c1", kCustomerBefore);
        t.put("entities", "s1", kSessionBefore);
        t.put("sync", "state", kSyncBefore);
    });
    return readFile(path);
}

// Where the text after `from` may end with nothing left out: right after each marker line, with or
// without its line feed. A marker is the one kind of line without a key.
std::set<std::size_t> endsOfMarkers(const std::string& text, std::size_t from) {
    std::set<std::size_t> ends;
    for (std::size_t start = from; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (text.compare(start, 7, "{\"key\":") != 0)
            ends.insert({end, end + 1});
        start = end + 1;
    }
    return ends;
}

TEST(TornCommit, ACommitCutAtEveryByteIsAppliedWholeOrNotAtAllAndTheCutBytesAreKept) {
    const struct {
        const char* file;
        std::string startingFile;
    } cases[] = {
        {"a file whose commits are marked", markedFile()},
        {"a file written before markers, getting its first marked commit", unmarkedFile()},
    };
    for (const auto& c : cases) {
        const Commit commit = writeCommit(c.startingFile);
        ASSERT_EQ(commit.after.compare(0, commit.before.size(), commit.before), 0) << c.file << ": not appended";
        // The commit counts once its marker is complete, with or without the final line feed.
        const std::size_t complete = commit.after.size() - 1;
        std::set<std::size_t> whole = endsOfMarkers(commit.after, commit.before.size());
        whole.insert(commit.before.size());
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        for (std::size_t cut = commit.before.size(); cut <= commit.after.size(); ++cut) {
            for (const auto& copy : damagedCopiesOf(path))
                std::filesystem::remove(copy);
            const std::string bytes = commit.after.substr(0, cut);
            writeFile(path, bytes);
            const State expected = cut >= complete ? State::After : State::Before;
            {
                const auto db = Database::open(path, unsynced());
                ASSERT_EQ(nameOf(stateOf(*db)), nameOf(expected)) << c.file << ", cut at byte " << cut;
                const std::filesystem::path& copy = db->openingReport().damagedCopy;
                ASSERT_EQ(copy.empty(), whole.count(cut) == 1) << c.file << ", cut at byte " << cut;
                if (!copy.empty()) {
                    EXPECT_EQ(readFile(copy), bytes) << c.file << ", cut at byte " << cut;
                }
                db->put("entities", "later", Json{{"n", 1}});
            }
            // Repaired once: the next opening finds a healthy file that holds the later commit too.
            const auto reopened = Database::open(path, unsynced());
            EXPECT_FALSE(reopened->openingReport().replay.damaged()) << c.file << ", cut at byte " << cut;
            EXPECT_EQ(nameOf(stateOf(*reopened)), nameOf(expected)) << c.file << ", cut at byte " << cut;
            EXPECT_NE(reopened->get("entities", "later"), nullptr) << c.file << ", cut at byte " << cut;
            EXPECT_LE(damagedCopiesOf(path).size(), 1u);
        }
    }
}

TEST(TornCommit, EveryCommitEndsWithAHeaderLineCarryingItsNumber) {
    const Commit commit = writeCommit(markedFile());
    std::vector<std::int64_t> numbers;
    for (std::size_t start = 0; start < commit.after.size();) {
        const std::size_t end = commit.after.find('\n', start);
        const Json line = Json::parse(commit.after.substr(start, end - start));
        if (!line.contains("key")) {
            // A reader that knows nothing of commits takes each for the documented header.
            EXPECT_EQ(line.at("version"), 1);
            EXPECT_EQ(line.at("korvantaLog"), 1);
            if (line.contains("commit"))
                numbers.push_back(line.at("commit").get<std::int64_t>());
        }
        start = end + 1;
    }
    // The new file's own, the three records', and the four of ending the session.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{0, 1, 2})) << commit.after;
}

} // namespace
} // namespace korvanta::storage
