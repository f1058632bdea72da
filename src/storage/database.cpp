#include "storage/database.h"

#include "storage/log_format.h"
#include "storage/storage_error.h"
#include "storage/value_codec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvanta::storage {
namespace {

Json canonicalHeader(int databaseVersion) {
    return Json{{std::string(kVersionMember), databaseVersion}, {std::string(kFormatMember), kFormatVersion}};
}

std::string writeKey(std::string_view store, std::string_view key) {
    std::string joined(store);
    joined.push_back('\0');
    joined.append(key);
    return joined;
}

// A power cut while a new file got its header leaves the start of it and nothing else: that file
// never held data, so it is started afresh rather than refused.
bool isCutHeader(const std::string& bytes) {
    const std::string header = headerLine(canonicalHeader(kDatabaseVersion));
    return bytes.size() < header.size() && header.compare(0, bytes.size(), bytes) == 0;
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw StorageError(what + " " + path.string() + ": " + systemErrorText(error));
}

// Writes the live records to the temporary twin, syncs it and renames it over the database file,
// so that at every moment one complete file stands under the database's name.
std::size_t writeCompactFile(const std::filesystem::path& path, const Json& header, const StoreSet& stores,
                             FileIo& io) {
    const auto twin = temporaryTwinOf(path);
    ::unlink(twin.c_str());
    const int fd = ::open(twin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail("cannot create", twin, errno);

    std::size_t lines = 0;
    std::string buffer = headerLine(header) + "\n";
    auto flush = [&] {
        if (!writeAll(io, fd, buffer)) {
            const int error = errno;
            ::close(fd);
            ::unlink(twin.c_str());
            fail("cannot write", twin, error);
        }
        buffer.clear();
    };
    for (const std::string& store : stores.names()) {
        for (const auto& [key, value] : *stores.find(store)) {
            buffer += putLine(store, key, *value);
            buffer += '\n';
            ++lines;
            if (buffer.size() > kCompactionFlushChars)
                flush();
        }
    }
    flush();
    if (io.datasync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(twin.c_str());
        fail("cannot sync", twin, error);
    }
    ::close(fd);
    if (::rename(twin.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(twin.c_str());
        fail("cannot replace", path, error);
    }
    syncDirectory(path.parent_path());
    return lines;
}

} // namespace

void Transaction::record(std::string_view store, std::string_view key, RecordPtr value) {
    auto [it, inserted] = m_positions.try_emplace(writeKey(store, key), m_writes.size());
    if (inserted)
        m_writes.push_back({std::string(store), std::string(key), std::move(value)});
    else
        m_writes[it->second].value = std::move(value);
}

void Transaction::put(std::string_view store, std::string_view key, RecordPtr value) {
    if (!value)
        throw std::invalid_argument("a put needs a value");
    record(store, key, std::move(value));
}

void Transaction::put(std::string_view store, std::string_view key, Json value) {
    record(store, key, std::make_shared<const Json>(std::move(value)));
}

void Transaction::remove(std::string_view store, std::string_view key) { record(store, key, nullptr); }

void Transaction::clear(std::string_view store) {
    if (const StoreRecords* records = m_database.m_stores.find(store))
        for (const auto& [key, value] : *records)
            remove(store, key);
    for (Write& write : m_writes)
        if (write.store == store)
            write.value = nullptr;
}

Database::Database(std::filesystem::path path, DatabaseOptions options)
    : m_path(std::move(path)), m_options(std::move(options)) {}

Database::~Database() { closeAppender(); }

std::unique_ptr<Database> Database::open(const std::filesystem::path& path, DatabaseOptions options) {
    std::unique_ptr<Database> database(new Database(path, std::move(options)));
    const auto twin = temporaryTwinOf(path);

    std::error_code error;
    if (!std::filesystem::exists(path, error) && std::filesystem::exists(twin, error)) {
        // A compaction stopped after the old file was gone: the twin is the whole database.
        if (::rename(twin.c_str(), path.c_str()) != 0)
            fail("cannot recover", twin, errno);
        syncDirectory(path.parent_path());
    }
    const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (created < 0)
        fail("cannot open", path, errno);
    ::close(created);

    const std::string bytes = readWholeFile(path);
    LogImage image = replayLog(bytes);
    if (!image.stats.headerRead && isCutHeader(bytes))
        {
        image = LogImage{};
        image.stats.blank = true;
    }
    if (!image.stats.headerRead && !image.stats.blank)
        throw StorageError("the database file " + path.string() +
                           " does not start with a readable header; it was left untouched");

    database->m_stores = std::move(image.stores);
    database->m_lines = image.stats.lines;
    database->m_obsoleteLines = image.stats.obsoleteLines;
    database->m_openingReport = image.stats;
    database->m_header = image.stats.headerRead ? std::move(image.header) : canonicalHeader(kDatabaseVersion);

    if (image.stats.blank) {
        // The first, empty transaction of a new file: only the header.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            fail("cannot write", path, errno);
        const std::string header = headerLine(database->m_header) + "\n";
        const bool written = writeAll(*database->m_options.io, fd, header) && database->m_options.io->datasync(fd) == 0;
        const int writeError = errno;
        ::close(fd);
        if (!written)
            fail("cannot write", path, writeError);
        syncDirectory(path.parent_path());
    } else if (image.stats.damaged() || needsCompaction(image.stats.lines, image.stats.obsoleteLines)) {
        database->compact();
        database->m_compactedOnOpen = true;
    } else {
        database->m_needsLineBreak = !image.stats.endsWithLineBreak;
    }
    database->openAppender();
    return database;
}

void Database::openAppender() {
    closeAppender();
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd < 0)
        fail("cannot open", m_path, errno);
}

void Database::closeAppender() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

RecordPtr Database::get(std::string_view store, std::string_view key) const { return m_stores.get(store, key); }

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
    Transaction transaction(*this);
    body(transaction);
    commit(transaction);
}

void Database::put(std::string_view store, std::string_view key, Json value) {
    transaction([&](Transaction& t) { t.put(store, key, std::move(value)); });
}

void Database::remove(std::string_view store, std::string_view key) {
    transaction([&](Transaction& t) { t.remove(store, key); });
}

void Database::commit(Transaction& transaction) {
    if (transaction.m_writes.empty())
        return;
    std::string text = m_needsLineBreak ? "\n" : "";
    for (const auto& write : transaction.m_writes) {
        text += write.value ? putLine(write.store, write.key, *write.value) : deleteLine(write.store, write.key);
        text += '\n';
    }
    append(text);
    m_needsLineBreak = false;

    for (auto& write : transaction.m_writes) {
        const bool existed = write.value ? m_stores.put(write.store, write.key, std::move(write.value))
                                         : m_stores.remove(write.store, write.key);
        ++m_lines;
        if (existed)
            ++m_obsoleteLines;
    }

    if (needsCompaction(m_lines, m_obsoleteLines)) {
        // The commit is already durable; a failed compaction only postpones the rewrite.
        try {
            compact();
            m_lastCompactionError.reset();
        } catch (const StorageError& error) {
            m_lastCompactionError = error.what();
        }
    }
}

void Database::append(const std::string& text) {
    struct stat before {};
    if (::fstat(m_fd, &before) != 0)
        fail("cannot inspect", m_path, errno);
    FileIo& io = *m_options.io;
    if (!writeAll(io, m_fd, text) || io.datasync(m_fd) != 0) {
        const int error = errno;
        // Take back whatever part of the lines reached the file, so a failed commit leaves no trace.
        if (::ftruncate(m_fd, before.st_size) == 0)
            io.datasync(m_fd);
        fail("cannot write", m_path, error);
    }
}

void Database::compact() {
    const auto version = m_header.find(kVersionMember);
    const Json header = canonicalHeader(version != m_header.end() && version->is_number_integer()
                                            ? version->get<int>()
                                            : kDatabaseVersion);
    const std::size_t lines = writeCompactFile(m_path, header, m_stores, *m_options.io);
    m_header = header;
    m_lines = lines;
    m_obsoleteLines = 0;
    m_needsLineBreak = false;
    // The appender must follow the new file that now stands under the name.
    openAppender();
}

FileInspection inspectDatabaseFile(const std::filesystem::path& path) {
    FileInspection inspection;
    std::error_code error;
    std::filesystem::path source = path;
    if (!std::filesystem::exists(path, error) && std::filesystem::exists(temporaryTwinOf(path), error)) {
        source = temporaryTwinOf(path);
        inspection.readFromTemporaryTwin = true;
    }
    inspection.image = replayLog(readWholeFile(source));
    const ReplayStats& stats = inspection.image.stats;
    inspection.wouldRefuse = !stats.headerRead && !stats.blank;
    inspection.wouldCompact = !inspection.wouldRefuse && !stats.blank &&
                              (stats.damaged() || needsCompaction(stats.lines, stats.obsoleteLines));
    return inspection;
}

} // namespace korvanta::storage
