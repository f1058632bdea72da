#pragma once

#include "storage/file_io.h"
#include "storage/line_cache.h"
#include "storage/store_set.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace korvanta::storage {

// The temporary twin that a compaction writes before it takes the database file's place: the
// header, one put line per live record and a marker closing them as one commit, then, when the
// file took further commits meanwhile, those commits' bytes exactly as the file holds them. Until
// replace() the database file is untouched; a twin that does not get there is removed again.
// Used by one thread at a time.
class CompactTwin {
public:
    // Creates the twin afresh (an old one is a leftover of a compaction that never finished).
    CompactTwin(std::filesystem::path database, FileIo& io);
    ~CompactTwin();
    CompactTwin(const CompactTwin&) = delete;
    CompactTwin& operator=(const CompactTwin&) = delete;

    // Writes the records of every store, stores in their order of creation and keys ascending,
    // and the marker carrying `commit`. Returns the number of record lines.
    std::size_t writeRecords(const StoreSet& stores, int databaseVersion, std::int64_t commit, LineCache& lines);
    // Carries over the bytes [from, to) of the open file fd (the database file).
    void copyFrom(int fd, off_t from, off_t to);
    void sync();
    // A descriptor appending to the twin, which stays valid when the twin takes the file's place:
    // opened before replace(), so that nothing can fail between the rename and the switch to it.
    int openForAppending();
    // Renames the twin over the database file in one atomic step and makes the rename durable.
    void replace();
    off_t size() const { return m_size; }

private:
    [[noreturn]] void fail(const char* what, int error);
    void write(std::string_view bytes);

    std::filesystem::path m_database;
    std::filesystem::path m_path;
    FileIo& m_io;
    int m_fd = -1;
    off_t m_size = 0;
    bool m_inPlace = false;
};

} // namespace korvanta::storage
