#pragma once

#include "core/json.h"
#include "storage/store_set.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korvanta::storage {

struct ReplayStats {
    std::size_t lines = 0;                 // record lines replayed
    std::size_t obsoleteLines = 0;         // of those, lines made dead by a later line for the same key
    std::vector<std::size_t> damagedLines; // 1-based numbers of lines that could not be used
    bool headerRead = false;
    bool blank = false;       // the file holds nothing at all (new or emptied)
    bool invalidUtf8 = false; // pieces that were not UTF-8 were dropped
    bool endsWithLineBreak = true;
    bool marked = false;         // the file closes its commits with markers
    std::int64_t lastCommit = 0; // the number on the last marker
    // Lines after the last marker: a commit cut short, which is not applied.
    std::size_t uncommittedLines = 0;
    std::size_t firstUncommittedLine = 0; // 1-based

    bool damaged() const { return !damagedLines.empty() || invalidUtf8 || uncommittedLines > 0; }
    // A file that ends exactly at a marker: nothing was cut off and nothing is doubtful.
    bool endsWithACommit() const { return marked && !damaged(); }
};

// What a database file holds once replayed, before anything is written back.
struct LogImage {
    Json header;
    StoreSet stores;
    ReplayStats stats;
};

// Replays the bytes of a database file. Lines that cannot be used are skipped and listed. Bytes
// that are not UTF-8 are dropped piece by piece and what is left is replayed strictly. Throws
// StorageError for a file this program must not read: a header naming a content codec or a newer
// storage format, or, in strict replay, any unusable line of a closed commit.
//
// Commits: once a marker (a header line with "commit") has been read, record lines wait for the
// next marker and take effect together with it; the lines after the last marker are a commit cut
// short and are left out. Lines before the first marker (a file written before markers, or the
// records a compaction wrote) take effect one by one as they are read.
LogImage replayLog(std::string_view bytes);

} // namespace korvanta::storage
