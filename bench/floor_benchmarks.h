#pragma once

#include "fixture_files.h"

#include <cstddef>

namespace korvanta::bench {

// Registers the floor's two costs on a shop of recordCount records with 40 devices, every one of
// them running: dashboard_tick (the one-second tick of the dashboard, with the layout and painting
// it causes) and dashboard_rebuild (the dashboard brought up to date after one change of the
// records). Needs a QApplication; the window is drawn offscreen.
void registerFloorBenchmarks(FixtureSet& fixtures, std::size_t recordCount);
// Closes the window of the floor benchmarks; call it while the QApplication still exists.
void releaseFloorBenchmarks();

} // namespace korvanta::bench
