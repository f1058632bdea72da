/*
 * Keeps records as text in a kv table over one SQLite connection, and turns SQLite's status codes
 * into exceptions. Statement owns a prepared statement: bind, then run for writes, or step and
 * read columns for queries. The bulk writes and the queries prepare theirs for the length of the
 * call, while commitChange keeps its four in m_writes. replaceAll and commitChange roll back on an
 * exception, so a failure inside the transaction leaves the old rows in place.
 */
#include "sqlite_kv.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace korvanta::bench {
namespace {

// SQLite's message describes the latest failure on the connection, so call this before anything
// else touches it.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

// The destructor does not run when this throws, but a failed prepare leaves no statement to
// finalise.
SqliteKv::Statement::Statement(sqlite3* db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        fail(db, std::string("cannot prepare ") + sql);
}

SqliteKv::Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

void SqliteKv::Statement::bind(int index, const std::string& text) {
    // Indexes count from 1. SQLITE_TRANSIENT makes SQLite copy the text before returning, which
    // lets callers pass temporaries such as the result of dump().
    if (sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail(m_db, "cannot bind");
}

bool SqliteKv::Statement::step() {
    const int status = sqlite3_step(m_statement);
    if (status == SQLITE_ROW)
        return true;
    if (status != SQLITE_DONE)
        fail(m_db, "step failed");
    return false;
}

void SqliteKv::Statement::reset() {
    sqlite3_reset(m_statement);
    // A reset alone keeps the old bindings; clearing them means a forgotten bind stores NULL, not
    // the previous record's text.
    sqlite3_clear_bindings(m_statement);
}

void SqliteKv::Statement::run() {
    try {
        step();
    } catch (...) {
        // The exception already carries SQLite's message by now. Resetting here too leaves the
        // statement ready for its next use and no longer active when the caller rolls back.
        reset();
        throw;
    }
    reset();
}

// Preparing checks the SQL against the schema, so the kv table must exist first. The update takes
// the value as its first parameter and the key as its second.
SqliteKv::Writes::Writes(sqlite3* db)
    : begin(db, "BEGIN"), update(db, "UPDATE kv SET value = ? WHERE key = ?"),
      insert(db, "INSERT INTO kv(key, value) VALUES(?, ?)"), commit(db, "COMMIT") {}

SqliteKv::SqliteKv(const std::filesystem::path& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // Copied before the close, because the text belongs to the connection. A failed open
        // usually still yields a handle that has to be closed.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("sqlite: cannot open " + path.string() + ": " + message);
    }
    // A constructor that throws gets no destructor call, so the connection is closed here.
    try {
        execute("PRAGMA journal_mode=WAL");
        // The WAL mode is stored in the file, but this setting belongs to the connection and is
        // needed on each open. It syncs the log at every commit.
        execute("PRAGMA synchronous=FULL");
        execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)");
    } catch (...) {
        sqlite3_close(m_db);
        throw;
    }
}

SqliteKv::~SqliteKv() {
    m_writes.reset(); // statements must be finalised before the connection closes
    sqlite3_close(m_db);
}

void SqliteKv::execute(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied first and then given back through
        // sqlite3_free.
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(std::string("sqlite: ") + sql + ": " + text);
    }
}

void SqliteKv::insertAll(const std::vector<Json>& records, std::size_t batch) {
    Statement insert(m_db, "INSERT INTO kv(key, value) VALUES(?, ?)");
    // With 2500 records and a batch of 1000 this makes transactions of 1000, 1000 and 500. The
    // batch must be at least 1, as the loop advances by it.
    for (std::size_t first = 0; first < records.size(); first += batch) {
        execute("BEGIN");
        for (std::size_t i = first; i < std::min(first + batch, records.size()); ++i) {
            insert.bind(1, records[i].at("id").get<std::string>());
            insert.bind(2, records[i].dump());
            insert.run();
        }
        execute("COMMIT");
    }
}

void SqliteKv::replaceAll(const RecordMap& records, const std::string& safetyKey, const std::string& safetyCopy) {
    // Must come before the statement below is prepared, which needs the table to exist.
    execute("CREATE TABLE IF NOT EXISTS recovery(key TEXT PRIMARY KEY, value TEXT)");
    Statement keep(m_db, "INSERT INTO recovery(key, value) VALUES(?, ?)");
    Statement insert(m_db, "INSERT INTO kv(key, value) VALUES(?, ?)");
    execute("BEGIN");
    try {
        keep.bind(1, safetyKey);
        keep.bind(2, safetyCopy);
        // A plain insert, so a safety key already in use fails here, before any row of kv is
        // deleted.
        keep.run();
        execute("DELETE FROM kv");
        records.forEach([&](const std::string& id, const RecordPtr& record) {
            insert.bind(1, id);
            insert.bind(2, record->dump());
            insert.run();
        });
        execute("COMMIT");
    } catch (...) {
        // Called directly and its result ignored: execute could throw and hide the error that led
        // here.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::unordered_map<std::string, RecordPtr> SqliteKv::loadAll() const {
    Statement select(m_db, "SELECT key, value FROM kv");
    std::unordered_map<std::string, RecordPtr> records;
    while (select.step()) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        // Asked for after the text, so that the size is that of the UTF-8 form just fetched.
        const int keySize = sqlite3_column_bytes(select.get(), 0);
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        const int valueSize = sqlite3_column_bytes(select.get(), 1);
        if (!key || !value)
            throw std::runtime_error("sqlite: a row without key or value");
        // Key and value are copied out here, since the column pointers hold only until the next
        // step.
        records.emplace(std::string(key, static_cast<std::size_t>(keySize)),
                        std::make_shared<const Json>(Json::parse(value, value + valueSize)));
    }
    return records;
}

void SqliteKv::commitChange(const std::string& key, const std::string& value, const std::string& newKey,
                            const std::string& newValue) {
    if (!m_writes)
        m_writes = std::make_unique<Writes>(m_db);
    Writes& writes = *m_writes;
    writes.begin.run();
    try {
        writes.update.bind(1, value);
        writes.update.bind(2, key);
        writes.update.run();
        // An update that matches no row is not an error to SQLite, so a missing key shows only in
        // this count. It has to be read before the insert, which sets it anew.
        if (sqlite3_changes(m_db) != 1)
            throw std::runtime_error("sqlite: no row has the key " + key);
        writes.insert.bind(1, newKey);
        writes.insert.bind(2, newValue);
        writes.insert.run();
        // Inside the try, so that a commit that fails is rolled back as well.
        writes.commit.run();
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<std::string> SqliteKv::value(const std::string& key) const {
    Statement select(m_db, "SELECT value FROM kv WHERE key = ?");
    select.bind(1, key);
    if (!select.step())
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
}

std::size_t SqliteKv::count() const {
    // An aggregate without grouping yields one row even for an empty table, with 0 in it.
    Statement select(m_db, "SELECT count(*) FROM kv");
    if (!select.step())
        fail(m_db, "count returned nothing");
    return static_cast<std::size_t>(sqlite3_column_int64(select.get(), 0));
}

} // namespace korvanta::bench
