#pragma once

#include "fixture_files.h"

#include <cstddef>

namespace korvanta::bench {

// Registers, on the program's window over a shop of recordCount records, the longest the window's
// thread is held (the longest gap between ticks of a 5 ms timer on it) during each of a restore
// (restore_window), a backup pass (backup_window) and a change that sets off a compaction
// (compaction_window). Every restore is paired with the same restore into SQLite, taken right
// after or right before it. The figures kept: "restore-stall", "backup-stall", "compaction-stall"
// (milliseconds), "restore-ms", "sqlite-restore-ms" and "restore-vs-sqlite" (the pair's ratio).
void registerWindowStallBenchmarks(FixtureSet& fixtures, std::size_t recordCount);

// Closes the window before the application object goes.
void releaseWindowStallBenchmarks();

} // namespace korvanta::bench
