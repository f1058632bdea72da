#pragma once

#include "fixture_files.h"

#include <cstddef>
#include <vector>

namespace korvanta::bench {

// Registers, for every size, the store's own figures and the SQLite yardstick next to them:
// change, load, all_device, active, sqlite_load, sqlite_commit. Each fixture is built once, by
// whichever of its benchmarks runs first.
void registerStoreBenchmarks(FixtureSet& fixtures, const std::vector<std::size_t>& sizes);

} // namespace korvanta::bench
