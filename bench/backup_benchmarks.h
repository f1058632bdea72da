#pragma once

#include "fixture_files.h"

#include <cstddef>
#include <vector>

namespace korvanta::bench {

// Registers, for every size, a backup and a restore of the whole shop, each split into the part
// that runs on the window's thread and the part that runs on the backup worker:
// backup_snapshot (window), backup_encrypt (worker: document, gzip, AES-GCM), restore_read
// (worker: decrypt, parse, validate) and restore_replace (window: safety copy, transaction, reload).
void registerBackupBenchmarks(FixtureSet& fixtures, const std::vector<std::size_t>& sizes);

} // namespace korvanta::bench
