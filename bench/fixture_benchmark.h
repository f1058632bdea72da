#pragma once

#include "fixture_files.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace korvanta::bench {

using FixtureBody = void (*)(benchmark::State&, FixtureSet&, std::size_t);

// Registers a benchmark over the shop of `recordCount` records, reported in milliseconds. A fixture
// that cannot be made, or a body that throws, shows as a skipped run with its reason rather than
// ending the whole run. The caller adds how the run is timed and repeated.
inline benchmark::internal::Benchmark* registerFixtureBenchmark(const char* name, FixtureBody body,
                                                                FixtureSet& fixtures, std::size_t recordCount) {
    return benchmark::RegisterBenchmark(name,
                                        [body, &fixtures, recordCount](benchmark::State& state) {
                                            try {
                                                body(state, fixtures, recordCount);
                                            } catch (const std::exception& error) {
                                                state.SkipWithError(error.what());
                                            }
                                        })
        ->Arg(static_cast<std::int64_t>(recordCount))
        ->Unit(benchmark::kMillisecond);
}

} // namespace korvanta::bench
