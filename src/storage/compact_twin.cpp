#include "storage/compact_twin.h"

#include "storage/log_format.h"
#include "storage/storage_error.h"
#include "storage/value_codec.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <future>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace korvanta::storage {
namespace {

// Carried-over commits are read in pieces of this size.
constexpr std::size_t kCopyPiece = 1 << 20;
// Files of this many records and more are rendered on two threads.
constexpr std::size_t kSplitFrom = 10'000;

} // namespace

CompactTwin::CompactTwin(std::filesystem::path database, FileIo& io)
    : m_database(std::move(database)), m_path(temporaryTwinOf(m_database)), m_io(io) {
    ::unlink(m_path.c_str());
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (m_fd < 0)
        fail("cannot create", errno);
}

CompactTwin::~CompactTwin() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_inPlace)
        ::unlink(m_path.c_str());
}

void CompactTwin::fail(const char* what, int error) {
    throw StorageError(std::string(what) + " " + m_path.string() + ": " + systemErrorText(error));
}

void CompactTwin::write(std::string_view bytes) {
    if (!writeAll(m_io, m_fd, bytes))
        fail("cannot write", errno);
    // Start putting these bytes on the disk now, while the next ones are rendered, so that the
    // sync at the end has little left to wait for. Only a hint: the sync is what makes them durable.
    ::sync_file_range(m_fd, m_size, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
    m_size += static_cast<off_t>(bytes.size());
}

std::size_t CompactTwin::writeRecords(const StoreSet& stores, int databaseVersion, std::int64_t commit,
                                      LineCache& cache) {
    struct Line {
        const std::string* store;
        const std::string* key;
        const RecordPtr* value;
    };
    std::vector<Line> lines;
    lines.reserve(stores.recordCount());
    for (const std::string& store : stores.names())
        for (const auto& [key, value] : *stores.find(store))
            lines.push_back({&store, &key, &value});

    // Renders lines [from, to) and hands them on in pieces: small lines gathered into a buffer of
    // about kCompactionFlushChars, a line of that size or more as the cache holds it, so that the
    // tens of megabytes of a safety copy are never copied only to be written.
    using Piece = std::shared_ptr<const std::string>;
    const auto render = [&](std::size_t from, std::size_t to, std::string buffer, const auto& handOn) {
        const auto handOnBuffer = [&] {
            if (!buffer.empty())
                handOn(std::make_shared<const std::string>(std::move(buffer)));
            buffer.clear();
        };
        for (std::size_t line = from; line < to; ++line) {
            Piece text = cache.putLine(*lines[line].store, *lines[line].key, *lines[line].value);
            if (text->size() >= kCompactionFlushChars) {
                handOnBuffer();
                handOn(std::move(text));
                buffer = "\n";
                continue;
            }
            buffer += *text;
            buffer += '\n';
            if (buffer.size() >= kCompactionFlushChars)
                handOnBuffer();
        }
        handOnBuffer();
    };

    // A large file is rendered in two halves side by side; the second waits in memory until the
    // first is written.
    const std::size_t middle = lines.size() >= kSplitFrom ? lines.size() / 2 : lines.size();
    std::vector<Piece> secondHalf;
    auto second = std::async(middle < lines.size() ? std::launch::async : std::launch::deferred, [&] {
        render(middle, lines.size(), {}, [&](Piece piece) { secondHalf.push_back(std::move(piece)); });
    });
    render(0, middle, headerLine(fileHeader(databaseVersion)) + "\n", [&](const Piece& piece) { write(*piece); });
    second.get();
    for (const Piece& piece : secondHalf)
        write(*piece);
    write(commitMarkerLine(databaseVersion, commit) + "\n");
    return lines.size();
}

void CompactTwin::copyFrom(int fd, off_t from, off_t to) {
    std::string piece;
    while (from < to) {
        piece.resize(std::min<std::size_t>(kCopyPiece, static_cast<std::size_t>(to - from)));
        const ssize_t count = ::pread(fd, piece.data(), piece.size(), from);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw StorageError("cannot read " + m_database.string() + ": " + systemErrorText(count < 0 ? errno : EIO));
        write(std::string_view(piece.data(), static_cast<std::size_t>(count)));
        from += count;
    }
}

void CompactTwin::sync() {
    if (m_io.datasync(m_fd) != 0)
        fail("cannot sync", errno);
}

int CompactTwin::openForAppending() {
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open", errno);
    return fd;
}

void CompactTwin::replace() {
    ::close(m_fd);
    m_fd = -1;
    if (::rename(m_path.c_str(), m_database.c_str()) != 0)
        throw StorageError("cannot replace " + m_database.string() + ": " + systemErrorText(errno));
    m_inPlace = true;
    syncDirectory(m_database.parent_path(), m_io);
}

} // namespace korvanta::storage
