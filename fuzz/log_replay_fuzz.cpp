// The database file's replay on arbitrary bytes: it may refuse the file, never crash, and what it
// reports must hang together.
#include "fuzz_input.h"
#include "storage/log_replay.h"
#include "storage/storage_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanta;
    try {
        const storage::LogImage image = storage::replayLog(fuzz::asText(data, size));
        const storage::ReplayStats& stats = image.stats;
        if (stats.obsoleteLines > stats.lines)
            fuzz::found();
        if (stats.uncommittedLines > 0 && stats.firstUncommittedLine == 0)
            fuzz::found();
        if (stats.blank && (stats.lines > 0 || stats.headerRead))
            fuzz::found();
    } catch (const storage::StorageError&) {
    }
    return 0;
}
