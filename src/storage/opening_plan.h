#pragma once

#include "storage/log_replay.h"

#include <filesystem>
#include <string>

namespace korvanta::storage {

// What opening a database file will do, decided from the files on disk without writing anything.
// The program carries it out; the support tools only report it, so both always agree.
struct OpeningPlan {
    std::string bytes; // what was read, kept as the damaged copy when one is needed
    LogImage image;
    bool fromTemporaryTwin = false; // the database file is missing and its temporary twin stands in
    // The twin does not end with a commit (empty, cut short, or of a format without markers):
    // it is not promoted as it is but treated as a damaged file.
    bool twinIncomplete = false;
    bool refuse = false;   // no readable header: the file is refused and left untouched
    bool keepCopy = false; // something is left out: the bytes are kept beside the file first
    bool rewrite = false;  // the file is written anew: new, repaired, or too many dead lines
};

// Reads the database file, or its lone temporary twin, and replays it. Throws StorageError for a
// file this program must not read (see replayLog).
OpeningPlan planOpening(const std::filesystem::path& path);

} // namespace korvanta::storage
