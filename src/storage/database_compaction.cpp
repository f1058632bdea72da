// Compaction beside the commits, and commits prepared on the owner's thread and written elsewhere.
#include "storage/compact_twin.h"
#include "storage/database.h"
#include "storage/log_format.h"
#include "storage/storage_error.h"
#include "storage/value_codec.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace korvanta::storage {
namespace {

// The descriptor of the database file the worker reads carried-over commits from.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (m_fd < 0)
            throw StorageError("cannot open " + path.string() + ": " + systemErrorText(errno));
    }
    ~ReadOnlyFile() { ::close(m_fd); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Rounds of carrying over commits made meanwhile without holding up the commits that follow.
constexpr int kCarryRoundsOutsideTheLock = 4;

std::string failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

bool Database::compacting() const {
    std::lock_guard lock(m_mutex);
    return m_compacting;
}

void Database::waitForCompaction() {
    {
        std::unique_lock lock(m_mutex);
        m_compactionEnded.wait(lock, [&] { return !m_compacting; });
    }
    if (m_compactionThread.joinable())
        m_compactionThread.join();
}

void Database::probe(CompactionStep step) const {
    if (m_options.compactionProbe)
        m_options.compactionProbe(step);
}

void Database::startCompaction() {
    if (m_compactionThread.joinable())
        m_compactionThread.join(); // the last one has ended; only its thread is left
    CompactionStart start;
    {
        std::lock_guard lock(m_mutex);
        if (m_compacting || m_commitPrepared)
            return;
        // A copy costs a pointer per chunk of records; commits then write around it.
        start = {m_stores, databaseVersion(), m_lastCommit, m_committedSize};
        m_compacting = true;
        m_linesSinceSnapshot = 0;
        m_obsoleteSinceSnapshot = 0;
    }
    m_compactionThread = std::thread([this, start = std::move(start)] { runCompaction(start); });
}

void Database::runCompaction(const CompactionStart& start) {
    // Upkeep: the thread that serves the window comes first.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    std::exception_ptr failure;
    try {
        CompactTwin twin(m_path, *m_options.io);
        const std::size_t records = twin.writeRecords(start.stores, start.databaseVersion, start.commit, m_lineCache);
        twin.sync();
        probe(CompactionStep::TwinWritten);

        // Commits made meanwhile are carried over outside the lock, as often as it takes; the
        // rename happens under it, once nothing is left to carry, so no commit can fall between.
        // Should commits keep landing faster than they are carried over, the last of them are
        // carried with the lock held: commits then wait for one short copy, and the rename is
        // never put off for good.
        const ReadOnlyFile live(m_path);
        off_t carried = start.fileSize;
        for (int round = 1;; ++round) {
            const bool carryOutsideTheLock = round < kCarryRoundsOutsideTheLock;
            off_t committed;
            {
                std::lock_guard lock(m_mutex);
                committed = m_committedSize;
            }
            if (committed != carried && carryOutsideTheLock) {
                twin.copyFrom(live.fd(), carried, committed);
                twin.sync();
                carried = committed;
                continue;
            }
            if (committed == carried)
                probe(CompactionStep::CaughtUp);
            std::lock_guard lock(m_mutex);
            if (m_committedSize != carried) {
                if (carryOutsideTheLock)
                    continue;
                twin.copyFrom(live.fd(), carried, m_committedSize);
                twin.sync();
                carried = m_committedSize;
                probe(CompactionStep::CaughtUp);
            }
            putInPlace(twin);
            m_lines = records + m_linesSinceSnapshot;
            m_obsoleteLines = m_obsoleteSinceSnapshot;
            m_lastCompactionError.reset();
            m_compacting = false;
            break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        std::lock_guard lock(m_mutex);
        m_lastCompactionError = failureText(failure);
        m_compacting = false;
    } else {
        probe(CompactionStep::Replaced);
    }
    m_compactionEnded.notify_all();
}

std::shared_ptr<PreparedCommit> Database::prepareCommit() {
    std::lock_guard lock(m_mutex);
    adoptPublished();
    m_commitPrepared = true;
    return std::shared_ptr<PreparedCommit>(
        new PreparedCommit(*this, {m_stores, m_lastCommit, databaseVersion(), m_needsLineBreak, m_marked}));
}

bool Database::finishCommit(PreparedCommit& prepared) {
    std::lock_guard lock(m_mutex);
    adoptPublished();
    return prepared.m_outcome == PreparedCommit::Outcome::Stored;
}

void Database::adoptPublished() {
    if (!m_published)
        return;
    m_published->m_replaced = std::move(m_stores);
    m_stores = m_published->m_result;
    m_needsLineBreak = false;
    m_marked = true;
    m_published.reset();
}

PreparedCommit::~PreparedCommit() {
    // One that ran has ended its preparation and may outlive the database.
    if (!m_ended)
        endPreparation();
}

void PreparedCommit::endPreparation() {
    std::lock_guard lock(m_database.m_mutex);
    m_database.m_commitPrepared = false;
    m_ended = true;
}

void PreparedCommit::run(const std::function<void(Transaction&)>& body) {
    apply(body);
    write();
}

void PreparedCommit::apply(const std::function<void(Transaction&)>& body) {
    try {
        m_transaction.reset(new Transaction(m_base.stores));
        body(*m_transaction);
        m_database.keepRenderedLines(*m_transaction);
        m_result = m_base.stores;
        for (auto& write : m_transaction->m_writes) {
            const bool existed = write.value ? m_result.put(write.store, write.key, write.value)
                                             : m_result.remove(write.store, write.key);
            ++m_lines;
            if (existed)
                ++m_obsoleteLines;
        }
    } catch (...) {
        endPreparation();
        throw;
    }
}

void PreparedCommit::write() {
    const std::size_t lines = m_lines;
    const std::size_t obsolete = m_obsoleteLines;
    Transaction& transaction = *m_transaction;
    try {
        Database& database = m_database;
        bool compacted;
        {
            // The twin is the running compaction's until it ends; none starts after the preparation.
            std::unique_lock lock(database.m_mutex);
            database.m_compactionEnded.wait(lock, [&] { return !database.m_compacting; });
            compacted = needsCompaction(database.m_lines + lines, database.m_obsoleteLines + obsolete);
        }
        const std::int64_t commit = m_base.commit + 1;
        // With the lock held: stores the commit unless another one came first, and makes every
        // later commit take these records before its own.
        const auto publish = [&](const std::function<void()>& store) {
            if (database.m_lastCommit != m_base.commit) {
                m_outcome = Outcome::Stale;
                return;
            }
            store();
            database.m_lastCommit = commit;
            database.m_published = shared_from_this();
            m_outcome = Outcome::Stored;
        };
        if (compacted) {
            // Written compact at once, rather than appended and then rewritten.
            CompactTwin twin(database.m_path, *database.m_options.io);
            const std::size_t records =
                twin.writeRecords(m_result, m_base.databaseVersion, commit, database.m_lineCache);
            twin.sync();
            std::lock_guard lock(database.m_mutex);
            publish([&] {
                database.putInPlace(twin);
                database.m_lines = records;
                database.m_obsoleteLines = 0;
            });
        } else {
            std::string text = m_base.needsLineBreak ? "\n" : "";
            if (!m_base.marked)
                text += commitMarkerLine(m_base.databaseVersion, m_base.commit) + "\n";
            for (const auto& write : transaction.m_writes) {
                text += write.value ? *database.m_lineCache.putLine(write.store, write.key, write.value)
                                    : deleteLine(write.store, write.key);
                text += '\n';
            }
            text += commitMarkerLine(m_base.databaseVersion, commit) + "\n";
            std::lock_guard lock(database.m_mutex);
            publish([&] {
                database.append(text);
                database.m_lines += lines;
                database.m_obsoleteLines += obsolete;
            });
        }
    } catch (...) {
        endPreparation();
        throw;
    }
    endPreparation();
}

} // namespace korvanta::storage
