#pragma once

#include "core/json.h"
#include "storage/file_io.h"
#include "storage/line_cache.h"
#include "storage/log_replay.h"
#include "storage/rendered_record.h"
#include "storage/shop_lock.h"
#include "storage/store_set.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace korvanta::storage {

class CompactTwin;
class Database;
class PreparedCommit;

// The writes of one transaction. Nothing is visible or stored until the transaction commits;
// for each key only its last state is written.
class Transaction {
public:
    // A value too deep to be stored is refused with NestingError.
    void put(std::string_view store, std::string_view key, RecordPtr value);
    void put(std::string_view store, std::string_view key, Json value);
    // Stored with the line it brings, which the database keeps for its later compactions too.
    void put(const RenderedRecord& record);
    void remove(std::string_view store, std::string_view key);
    void clear(std::string_view store);

private:
    friend class Database;
    friend class PreparedCommit;
    // The records the transaction applies to: clear() removes what they hold.
    explicit Transaction(const StoreSet& base) : m_base(base) {}

    struct Write {
        std::string store;
        std::string key;
        RecordPtr value;                         // null for a deletion
        std::shared_ptr<const std::string> line; // rendered ahead, or null
    };
    void record(std::string_view store, std::string_view key, RecordPtr value,
                std::shared_ptr<const std::string> line = nullptr);

    const StoreSet& m_base;
    std::vector<Write> m_writes;
    std::unordered_map<std::string, std::size_t> m_positions; // store + '\0' + key -> index in m_writes
};

// The points a background compaction passes on its worker thread, for tests that make something
// happen exactly there (a commit, a crash).
enum class CompactionStep {
    TwinWritten, // the twin holds the snapshot's records and is synced; later commits are not in it yet
    CaughtUp,    // the twin holds every commit made so far; the rename comes next unless one more lands
                 // (reached with the database locked when commits kept landing during the carry-over)
    Replaced,    // the twin stands under the database's name
};

struct DatabaseOptions {
    std::shared_ptr<FileIo> io = FileIo::posix();
    // Called on the compaction's worker thread at each step; must not call into the database.
    std::function<void(CompactionStep)> compactionProbe = {};
};

// What opening found and did.
struct OpeningReport {
    ReplayStats replay;
    bool compacted = false;         // rewritten at once: repaired, or too many dead lines
    bool fromTemporaryTwin = false; // the file was missing and its temporary twin took its place
    bool twinIncomplete = false;    // ... and the twin was empty or cut short
    // Where the bytes found were kept before the repair; empty when nothing was left out.
    std::filesystem::path damagedCopy;
};

// The shop's database file: named stores of JSON records kept as an append-only log of lines,
// replayed into memory when opened. A committed transaction is on disk (flushed and synced)
// when commit returns; a failed one leaves the file and the memory exactly as they were, and one
// cut off by a crash at any byte is, on the next opening, applied whole or not at all. Each
// commit ends with a marker line; compaction rewrites the file through a temporary twin renamed
// over it in one atomic step. An open database holds the shop's lock: one writer per shop.
//
// Threads: the database belongs to the thread that opened it (the owner), which makes every call
// below. When a commit leaves too many dead lines, the compaction runs on a worker thread from a
// copy of the records taken at that commit: commits go on meanwhile, appended to the file as
// usual, and the worker carries them over to the twin before the rename, which it makes while no
// commit can run. A compaction that fails leaves the file and the records as they were.
class Database {
public:
    // Locks the shop, then opens the file, creating it when missing and recovering a lone
    // temporary twin. Before anything is left out of a damaged file, its bytes are kept beside it.
    // Refuses, without writing anything, a file whose first line is not a readable header; throws
    // ShopInUseError when another Database, in this process or another, has the shop.
    static std::unique_ptr<Database> open(const std::filesystem::path& path, DatabaseOptions options = {});
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    RecordPtr get(std::string_view store, std::string_view key) const;
    // Every record of the store in ascending key order.
    void forEach(std::string_view store, const std::function<void(const std::string&, const RecordPtr&)>& visit) const;
    std::size_t count(std::string_view store) const;
    const std::vector<std::string>& storeNames() const { return m_stores.names(); }

    // Runs body and commits what it wrote. When body throws, nothing is written and the
    // exception propagates. Throws StorageError when the file cannot be written.
    void transaction(const std::function<void(Transaction&)>& body);
    void put(std::string_view store, std::string_view key, Json value);
    // Stored with the line it brings, which the database keeps for its later compactions too.
    void put(const RenderedRecord& record);
    void remove(std::string_view store, std::string_view key);

    // Rewrites the file compactly now, after any compaction running in the background.
    void compact();
    bool compacting() const;
    // Blocks until the compaction running in the background, if any, has ended.
    void waitForCompaction();

    // A commit too large to be made on the owner's thread. prepareCommit() takes the records as
    // they are; PreparedCommit::run then builds and writes the commit on any thread; finishCommit()
    // brings the records in memory up to it on the owner's thread.
    std::shared_ptr<PreparedCommit> prepareCommit();
    // True when the prepared commit is stored. False when it was not written because another
    // commit came first (it was prepared on records that are no longer the latest): prepare again.
    bool finishCommit(PreparedCommit& prepared);

    std::size_t lineCount() const;
    std::size_t obsoleteLineCount() const;
    // What opening found: damaged lines, whether the file was compacted at once, and so on.
    const OpeningReport& openingReport() const { return m_openingReport; }
    bool compactedOnOpen() const { return m_openingReport.compacted; }
    // Set when the last compaction failed; the commits themselves were stored.
    std::optional<std::string> lastCompactionError() const;

private:
    friend class PreparedCommit;
    Database(std::filesystem::path path, DatabaseOptions options);

    // What a background compaction works from: the records as one commit left them.
    struct CompactionStart {
        StoreSet stores;
        int databaseVersion;
        std::int64_t commit; // the number of that commit
        off_t fileSize;      // where the file ended after it
    };

    void commit(Transaction& transaction);
    // With m_mutex held.
    void append(const std::string& text);
    // Lines the transaction brings rendered go to the cache, where rendering the commit and every
    // later compaction find them.
    void keepRenderedLines(const Transaction& transaction);
    void openAppender();
    void closeAppender();
    void compactNow();
    void putInPlace(CompactTwin& twin);
    void adoptPublished();

    int databaseVersion() const;
    void startCompaction();
    void runCompaction(const CompactionStart& start); // on the worker
    void probe(CompactionStep step) const;

    std::unique_ptr<ShopLock> m_lock;
    std::filesystem::path m_path;
    DatabaseOptions m_options;
    Json m_header;
    StoreSet m_stores;
    bool m_needsLineBreak = false;
    bool m_marked = false; // the file already closes its commits with markers
    OpeningReport m_openingReport;
    std::thread m_compactionThread;
    LineCache m_lineCache; // used by every thread that writes

    // Shared with the compaction's worker and with prepared commits.
    mutable std::mutex m_mutex;
    std::condition_variable m_compactionEnded;
    int m_fd = -1;
    // The file's size after the last commit: bytes beyond it are what a failed commit could not take back.
    off_t m_committedSize = 0;
    std::int64_t m_lastCommit = 0; // the number on the file's last marker
    std::size_t m_lines = 0;
    std::size_t m_obsoleteLines = 0;
    bool m_compacting = false;
    // Lines committed since the running compaction's snapshot: they are what the twin carries over.
    std::size_t m_linesSinceSnapshot = 0;
    std::size_t m_obsoleteSinceSnapshot = 0;
    bool m_commitPrepared = false; // a prepared commit may write the twin: no compaction starts
    // A prepared commit that is in the file, whose records are not yet the ones in memory.
    std::shared_ptr<PreparedCommit> m_published;
    std::optional<std::string> m_lastCompactionError;
};

// See Database::prepareCommit. Holds the records it was prepared on and, once run, the records
// as it leaves them; after finishCommit it holds the records it replaced, so that the caller can
// let them go on whichever thread it likes. Once run, it may outlive the database.
class PreparedCommit : public std::enable_shared_from_this<PreparedCommit> {
public:
    ~PreparedCommit();
    PreparedCommit(const PreparedCommit&) = delete;
    PreparedCommit& operator=(const PreparedCommit&) = delete;

    // apply, then write. Call once, on any thread, before finishCommit.
    void run(const std::function<void(Transaction&)>& body);
    // Runs body against the records as they were when prepared; stores() then holds the records
    // as the commit leaves them. Throws what body throws, and then nothing is written.
    void apply(const std::function<void(Transaction&)>& body);
    // Writes the commit apply made: when it leaves enough dead lines to compact, as a compacted file
    // that takes the database file's place, otherwise appended. Throws StorageError, and then
    // nothing was written. stores() may be read meanwhile on other threads.
    void write();
    // The records as the commit leaves them, once apply returned.
    const StoreSet& stores() const { return m_result; }

private:
    friend class Database;
    struct Base {
        StoreSet stores;
        std::int64_t commit; // the number of the last commit
        int databaseVersion;
        bool needsLineBreak;
        bool marked;
    };
    PreparedCommit(Database& database, Base base) : m_database(database), m_base(std::move(base)) {}
    void endPreparation();

    enum class Outcome { Pending, Stored, Stale };
    Database& m_database;
    Base m_base;
    std::unique_ptr<Transaction> m_transaction;
    std::size_t m_lines = 0; // what the transaction adds to the file's counters
    std::size_t m_obsoleteLines = 0;
    StoreSet m_result;
    StoreSet m_replaced;                  // what the records in memory were before finishCommit
    Outcome m_outcome = Outcome::Pending; // guarded by the database's mutex
    bool m_ended = false;                 // written by the thread that runs it
};

// Replays a database file without writing anything: for support tools. A missing file whose
// temporary twin exists is read from the twin, as opening would.
struct FileInspection {
    LogImage image;
    bool readFromTemporaryTwin = false;
    bool twinIncomplete = false;
    bool wouldCompact = false;
    bool wouldKeepCopy = false; // opening would keep the bytes beside the file before repairing it
    bool wouldRefuse = false;   // opening would refuse the file: it has no readable header
};
FileInspection inspectDatabaseFile(const std::filesystem::path& path);

} // namespace korvanta::storage
