#pragma once

#include "core/json.h"
#include "domain/record_map.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace korvanta::bench {

// The yardstick: the shop's records as JSON texts in one SQLite key-value table, set up the way
// an application that wants every commit on disk would set it up (WAL, full synchronisation).
class SqliteKv {
public:
    explicit SqliteKv(const std::filesystem::path& path);
    ~SqliteKv();
    SqliteKv(const SqliteKv&) = delete;
    SqliteKv& operator=(const SqliteKv&) = delete;

    // Stores every record under its id, batch records per transaction.
    void insertAll(const std::vector<Json>& records, std::size_t batch);

    // Every record parsed and held by id, as a program keeping its records in memory would load.
    std::unordered_map<std::string, RecordPtr> loadAll() const;

    // One durable transaction that keeps the safety copy (a snapshot document of the records it
    // replaces) under a new key of a table of its own, then replaces every row with the records
    // given, as a restore does.
    void replaceAll(const RecordMap& records, const std::string& safetyKey, const std::string& safetyCopy);

    // One durable transaction: replaces the text of an existing key and adds a new key.
    void commitChange(const std::string& key, const std::string& value, const std::string& newKey,
                      const std::string& newValue);

    std::optional<std::string> value(const std::string& key) const;
    std::size_t count() const;

private:
    // A prepared statement, reset after every use so that it can run again.
    class Statement {
    public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        sqlite3_stmt* get() const { return m_statement; }
        void bind(int index, const std::string& text);
        bool step(); // true while a row is available
        void reset();
        void run(); // steps once for a statement that returns no rows, then resets

    private:
        sqlite3* m_db;
        sqlite3_stmt* m_statement = nullptr;
    };

    // Kept prepared across commits, as an application committing often would keep them.
    struct Writes {
        explicit Writes(sqlite3* db);
        Statement begin;
        Statement update;
        Statement insert;
        Statement commit;
    };

    void execute(const char* sql) const;

    sqlite3* m_db = nullptr;
    std::unique_ptr<Writes> m_writes;
};

} // namespace korvanta::bench
