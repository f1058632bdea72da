#pragma once

#include "fixture_files.h"

#include <cstddef>

namespace korvanta::bench {

// Registers startup_to_login: the program itself started on a copy of the shop of recordCount
// records, offscreen, timed from the moment the process is started until it says it painted the
// login screen. Each time is also kept as the figure "startup-to-login".
void registerStartupBenchmark(FixtureSet& fixtures, std::size_t recordCount);

} // namespace korvanta::bench
