/*
 * Keeps stores of records in memory and mirrors their changes in an append-only file. open() takes
 * the shop lock, lets planOpening() read the file and decide what it needs, then either rewrites
 * it or opens it for appending. A transaction gathers its writes in a Transaction; commit() turns
 * them into one text closed by a marker, append() writes and syncs it, and only then do m_stores
 * and the counters change. A rewrite goes through a CompactTwin, after which putInPlace() moves
 * the appender to the new file. m_mutex guards what the compaction's worker shares, so it is
 * released while a transaction's body runs.
 */
#include "storage/database.h"

#include "storage/compact_twin.h"
#include "storage/damaged_copy.h"
#include "storage/log_format.h"
#include "storage/opening_plan.h"
#include "storage/storage_error.h"
#include "storage/value_codec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvanta::storage {
namespace {

// The zero byte keeps pairs apart that would otherwise join alike: "ab" with "c" and "a" with
// "bc". This holds as long as store names contain no zero byte.
std::string writeKey(std::string_view store, std::string_view key) {
    std::string joined(store);
    joined.push_back('\0');
    joined.append(key);
    return joined;
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw StorageError(what + " " + path.string() + ": " + systemErrorText(error));
}

} // namespace

void Transaction::record(std::string_view store, std::string_view key, RecordPtr value,
                         std::shared_ptr<const std::string> line) {
    // The index stored is the place the new write is about to get; a key already known keeps its
    // old one. Putting a, b and a again leaves two writes, a still first but with its latest
    // value.
    auto [it, inserted] = m_positions.try_emplace(writeKey(store, key), m_writes.size());
    if (inserted) {
        m_writes.push_back({std::string(store), std::string(key), std::move(value), std::move(line)});
    } else {
        m_writes[it->second].value = std::move(value);
        // Replaced even when null, or the line rendered for the earlier value would be stored with
        // the new one.
        m_writes[it->second].line = std::move(line);
    }
}

void Transaction::put(std::string_view store, std::string_view key, RecordPtr value) {
    if (!value)
        throw std::invalid_argument("a put needs a value");
    // Throws before anything is recorded, so a refused value leaves the transaction as it was.
    requireStorable(*value);
    record(store, key, std::move(value));
}

void Transaction::put(std::string_view store, std::string_view key, Json value) {
    put(store, key, std::make_shared<const Json>(std::move(value)));
}

void Transaction::put(const RenderedRecord& record) {
    // Checked when it was rendered.
    this->record(record.store(), record.key(), record.value(), record.line());
}

void Transaction::remove(std::string_view store, std::string_view key) {
    record(store, key, nullptr);
}

// Covers the base records first, then this transaction's own writes: with a and b in the base and
// c put earlier here, all three become deletions. Writes are blanked rather than erased because
// m_positions holds indexes into m_writes. A put after the clear takes effect as usual.
void Transaction::clear(std::string_view store) {
    if (const StoreRecords* records = m_base.find(store))
        for (const auto& [key, value] : *records)
            remove(store, key);
    for (Write& write : m_writes)
        if (write.store == store) {
            write.value = nullptr;
            write.line = nullptr;
        }
}

Database::Database(std::filesystem::path path, DatabaseOptions options)
    : m_path(std::move(path)), m_options(std::move(options)) {}

Database::~Database() {
    // The worker uses this object's members, so it must end before they go. m_lock is declared
    // first and therefore released last, once the appender is closed.
    waitForCompaction();
    closeAppender();
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& path, DatabaseOptions options) {
    // The lock comes first: nothing is read, recovered or repaired while another writer has the shop.
    auto lock = ShopLock::acquire(path);
    OpeningPlan plan = planOpening(path);
    if (plan.refuse)
        throw StorageError("the database file " + path.string() +
                           " does not start with a readable header; it was left untouched");

    std::unique_ptr<Database> database(new Database(path, std::move(options)));
    database->m_lock = std::move(lock);
    const ReplayStats& stats = plan.image.stats;
    OpeningReport& report = database->m_openingReport;
    report.replay = stats;
    report.fromTemporaryTwin = plan.fromTemporaryTwin;
    report.twinIncomplete = plan.twinIncomplete;

    database->m_stores = std::move(plan.image.stores);
    // Nothing else can reach the database yet; the lock only keeps the rules simple.
    std::lock_guard guard(database->m_mutex);
    database->m_lines = stats.lines;
    database->m_obsoleteLines = stats.obsoleteLines;
    database->m_header = stats.headerRead ? std::move(plan.image.header) : fileHeader(kDatabaseVersion);
    database->m_marked = stats.marked;
    database->m_lastCommit = stats.lastCommit;
    // A last line without its line break would run together with the next one appended, so the
    // next commit starts with a break.
    database->m_needsLineBreak = !stats.endsWithLineBreak;

    // Comes before the rename and the rewrite: if the copy fails, the exception leaves the file
    // unrepaired.
    if (plan.keepCopy)
        report.damagedCopy = keepDamagedCopy(path, plan.bytes, *database->m_options.io);
    if (plan.fromTemporaryTwin) {
        // Into place before any repair, so that a failed repair still finds the twin's records.
        if (::rename(temporaryTwinOf(path).c_str(), path.c_str()) != 0)
            fail("cannot recover", temporaryTwinOf(path), errno);
        syncDirectory(path.parent_path(), *database->m_options.io);
    }
    // Both branches end with an open appender, compactNow() getting its own through putInPlace().
    // A blank file is written too but not reported as compacted.
    if (plan.rewrite) {
        database->compactNow();
        report.compacted = !stats.blank;
    } else {
        database->openAppender();
    }
    return database;
}

void Database::openAppender() {
    closeAppender();
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd < 0)
        fail("cannot open", m_path, errno);
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        fail("cannot inspect", m_path, errno);
    // The length append() cuts back to when a write fails.
    m_committedSize = status.st_size;
}

void Database::closeAppender() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int Database::databaseVersion() const {
    const auto version = m_header.find(kVersionMember);
    return version != m_header.end() && version->is_number_integer() ? version->get<int>() : kDatabaseVersion;
}

RecordPtr Database::get(std::string_view store, std::string_view key) const {
    return m_stores.get(store, key);
}

void Database::forEach(std::string_view store,
                       const std::function<void(const std::string&, const RecordPtr&)>& visit) const {
    if (const StoreRecords* records = m_stores.find(store))
        for (const auto& [key, value] : *records)
            visit(key, value);
}

std::size_t Database::count(std::string_view store) const {
    const StoreRecords* records = m_stores.find(store);
    return records ? records->size() : 0;
}

void Database::transaction(const std::function<void(Transaction&)>& body) {
    {
        // Held only for this step: commit() locks the same mutex, which is not recursive.
        std::lock_guard lock(m_mutex);
        adoptPublished(); // the body's clear() must see what a prepared commit wrote
    }
    Transaction transaction(m_stores);
    body(transaction);
    commit(transaction);
}

void Database::put(std::string_view store, std::string_view key, Json value) {
    transaction([&](Transaction& t) { t.put(store, key, std::move(value)); });
}

void Database::remove(std::string_view store, std::string_view key) {
    transaction([&](Transaction& t) { t.remove(store, key); });
}

// Everything that can fail in writing comes before memory changes, so a throw from append() leaves
// records, flags and counters alone. With m_lastCommit at 7, an unmarked file gets marker 7, the
// new lines, then marker 8. An empty transaction uses up no number.
void Database::commit(Transaction& transaction) {
    if (transaction.m_writes.empty())
        return;
    keepRenderedLines(transaction);
    std::unique_lock lock(m_mutex);
    adoptPublished();
    std::string text = m_needsLineBreak ? "\n" : "";
    // A file written before markers gets one first, closing its old lines: they were applied one
    // by one and stay so, while this commit's lines count only with the marker after them.
    if (!m_marked)
        text += commitMarkerLine(databaseVersion(), m_lastCommit) + "\n";
    for (const auto& write : transaction.m_writes) {
        text += write.value ? *m_lineCache.putLine(write.store, write.key, write.value)
                            : deleteLine(write.store, write.key);
        text += '\n';
    }
    text += commitMarkerLine(databaseVersion(), m_lastCommit + 1) + "\n";
    append(text);
    m_needsLineBreak = false;
    m_marked = true;
    ++m_lastCommit;

    for (auto& write : transaction.m_writes) {
        const bool existed = write.value ? m_stores.put(write.store, write.key, std::move(write.value))
                                         : m_stores.remove(write.store, write.key);
        ++m_lines;
        // Overwriting one record and adding another brings 10 lines with none obsolete to 12 with
        // 1; markers are not counted here.
        if (existed)
            ++m_obsoleteLines;
        if (m_compacting) {
            ++m_linesSinceSnapshot;
            if (existed)
                ++m_obsoleteSinceSnapshot;
        }
    }
    // Decided while the counters are still locked. Two rewrites at once would share one twin path,
    // and creating a twin deletes whatever stands there.
    const bool compactNow = !m_compacting && !m_commitPrepared && needsCompaction(m_lines, m_obsoleteLines);
    lock.unlock();
    // The commit is already durable; the rewrite goes on beside the commits that follow.
    if (compactNow)
        startCompaction();
}

void Database::keepRenderedLines(const Transaction& transaction) {
    for (const auto& write : transaction.m_writes)
        if (write.value && write.line)
            m_lineCache.keep(write.store, write.key, write.value, write.line);
}

// With 1000 bytes committed, a write failing after 40 more is cut back to 1000. If that cut fails
// too, the next call finds 1040 and cuts first, since O_APPEND would otherwise write after the
// stray bytes.
void Database::append(const std::string& text) {
    FileIo& io = *m_options.io;
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        fail("cannot inspect", m_path, errno);
    // An earlier failed commit whose bytes could not be taken back must not become part of this one.
    if (status.st_size != m_committedSize && ::ftruncate(m_fd, m_committedSize) != 0)
        fail("cannot take back an unfinished write in", m_path, errno);
    if (!writeAll(io, m_fd, text) || io.datasync(m_fd) != 0) {
        // Saved now because the calls below may overwrite errno.
        const int error = errno;
        // Take back whatever part of the lines reached the file, so a failed commit leaves no trace.
        if (::ftruncate(m_fd, m_committedSize) == 0)
            io.datasync(m_fd);
        fail("cannot write", m_path, error);
    }
    m_committedSize += static_cast<off_t>(text.size());
}

void Database::compact() {
    waitForCompaction();
    std::lock_guard lock(m_mutex);
    adoptPublished();
    compactNow();
}

// Needs m_mutex held, or sole access as in open(), and no other compaction running. The marker
// repeats m_lastCommit, as a rewrite is not a new commit. The twin is synced before the rename, so
// that the database's name does not come to stand for unwritten data.
void Database::compactNow() {
    const int version = databaseVersion();
    CompactTwin twin(m_path, *m_options.io);
    const std::size_t lines = twin.writeRecords(m_stores, version, m_lastCommit, m_lineCache);
    twin.sync();
    putInPlace(twin);
    m_header = fileHeader(version);
    m_lines = lines;
    m_obsoleteLines = 0;
    m_needsLineBreak = false;
    m_marked = true;
    m_lastCompactionError.reset();
}

void Database::putInPlace(CompactTwin& twin) {
    const int appender = twin.openForAppending();
    try {
        twin.replace();
    } catch (...) {
        ::close(appender);
        throw;
    }
    // The appender must follow the new file that now stands under the name.
    closeAppender();
    m_fd = appender;
    // Must change together with m_fd: with an old size of 5000 and a twin of 1200 bytes, the next
    // append() would stretch the file to 5000 with zero bytes.
    m_committedSize = twin.size();
}

std::size_t Database::lineCount() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::size_t Database::obsoleteLineCount() const {
    std::lock_guard lock(m_mutex);
    return m_obsoleteLines;
}

std::optional<std::string> Database::lastCompactionError() const {
    std::lock_guard lock(m_mutex);
    return m_lastCompactionError;
}

// Uses the same plan as open(), so its answers follow the same decisions, but takes no shop lock.
FileInspection inspectDatabaseFile(const std::filesystem::path& path) {
    OpeningPlan plan = planOpening(path);
    FileInspection inspection;
    inspection.image = std::move(plan.image);
    inspection.readFromTemporaryTwin = plan.fromTemporaryTwin;
    inspection.twinIncomplete = plan.twinIncomplete;
    inspection.wouldRefuse = plan.refuse;
    inspection.wouldKeepCopy = plan.keepCopy;
    // Reads the stats from inspection.image, since plan.image has been moved from.
    inspection.wouldCompact = plan.rewrite && !inspection.image.stats.blank;
    return inspection;
}

} // namespace korvanta::storage
