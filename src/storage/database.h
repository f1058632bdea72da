#pragma once

#include "core/json.h"
#include "storage/file_io.h"
#include "storage/log_replay.h"
#include "storage/shop_lock.h"
#include "storage/store_set.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta::storage {

class Database;

// The writes of one transaction. Nothing is visible or stored until the transaction commits;
// for each key only its last state is written.
class Transaction {
public:
    // A value too deep to be stored is refused with NestingError.
    void put(std::string_view store, std::string_view key, RecordPtr value);
    void put(std::string_view store, std::string_view key, Json value);
    void remove(std::string_view store, std::string_view key);
    void clear(std::string_view store);

private:
    friend class Database;
    explicit Transaction(const Database& database) : m_database(database) {}

    struct Write {
        std::string store;
        std::string key;
        RecordPtr value; // null for a deletion
    };
    void record(std::string_view store, std::string_view key, RecordPtr value);

    const Database& m_database;
    std::vector<Write> m_writes;
    std::unordered_map<std::string, std::size_t> m_positions; // store + '\0' + key -> index in m_writes
};

struct DatabaseOptions {
    std::shared_ptr<FileIo> io = FileIo::posix();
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
    void remove(std::string_view store, std::string_view key);

    void compact();

    std::size_t lineCount() const { return m_lines; }
    std::size_t obsoleteLineCount() const { return m_obsoleteLines; }
    // What opening found: damaged lines, whether the file was compacted at once, and so on.
    const OpeningReport& openingReport() const { return m_openingReport; }
    bool compactedOnOpen() const { return m_openingReport.compacted; }
    // Set when compaction after a commit failed; the commit itself was stored.
    const std::optional<std::string>& lastCompactionError() const { return m_lastCompactionError; }

private:
    friend class Transaction;
    Database(std::filesystem::path path, DatabaseOptions options);

    void commit(Transaction& transaction);
    void append(const std::string& text);
    void openAppender();
    void closeAppender();
    int databaseVersion() const;

    std::unique_ptr<ShopLock> m_lock;
    std::filesystem::path m_path;
    DatabaseOptions m_options;
    Json m_header;
    StoreSet m_stores;
    std::size_t m_lines = 0;
    std::size_t m_obsoleteLines = 0;
    int m_fd = -1;
    // The file's size after the last commit: bytes beyond it are what a failed commit could not take back.
    off_t m_committedSize = 0;
    bool m_needsLineBreak = false;
    bool m_marked = false;         // the file already closes its commits with markers
    std::int64_t m_lastCommit = 0; // the number on the file's last marker
    OpeningReport m_openingReport;
    std::optional<std::string> m_lastCompactionError;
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
