#include "store_benchmarks.h"

#include "core/clock.h"
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "domain/record_kinds.h"
#include "domain/store_names.h"
#include "shop_records.h"
#include "sqlite_kv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvanta::bench {
namespace {

constexpr int kRepetitions = 5;
// A durable write costs a disk sync, whatever the size, and sync times on a shared machine jump
// between a fraction of a millisecond and several. Many short repetitions, interleaved with
// everything else, let the median compare the store and SQLite under the same conditions.
// The fixed count puts the store's compactions at the same points on every run.
constexpr int kWriteRepetitions = 15;
constexpr benchmark::IterationCount kWriteIterations = 50;
constexpr const char* kChangeAction = "تعديل ملاحظات الجهاز";

// Loads take from a few milliseconds to most of a second; a few seconds of loading per repetition.
benchmark::IterationCount loadIterations(std::size_t recordCount) {
    return std::max<benchmark::IterationCount>(5, static_cast<benchmark::IterationCount>(500'000 / recordCount));
}

std::string nextNotes(std::uint64_t serial) {
    return "آخر صيانة للجهاز رقم " + std::to_string(serial);
}

void change(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    WritableShop& shop = fixtures.writableShop(recordCount);
    const std::size_t activitiesBefore = shop.store->all(kinds::activity).size();

    std::string notes;
    std::size_t compactions = 0;
    std::size_t lines = shop.database->lineCount();
    for (auto _ : state) {
        notes = nextNotes(++shop.changes);
        const Completion done = shop.store->_mutate("devices", kChangeAction, [&](WorkingCopy& copy) {
            Json* device = copy.edit(fixture.deviceId);
            if (!device)
                throw std::runtime_error("the device to change is missing");
            (*device)["notes"] = notes;
        });
        if (!done.succeeded()) {
            state.SkipWithError(("the change failed: " + done.errorMessage()).c_str());
            return;
        }
        // A compaction rewrites the file into one line per live record, so the count drops.
        if (shop.database->lineCount() < lines)
            ++compactions;
        lines = shop.database->lineCount();
    }
    state.counters["compactions"] = static_cast<double>(compactions);

    if (text(*shop.store->find(fixture.deviceId), "notes") != notes ||
        shop.store->all(kinds::activity).size() != activitiesBefore + static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("the store does not hold what the changes wrote");
        return;
    }
    // Read back without opening, which could compact the file under the open database.
    const storage::FileInspection inspection = storage::inspectDatabaseFile(shop.path);
    const RecordPtr stored = inspection.image.stores.get(stores::kEntities, fixture.deviceId);
    if (!stored || text(*stored, "notes") != notes)
        state.SkipWithError("the last change is not in the file");
}

void load(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    for (auto _ : state) {
        auto database = storage::Database::open(fixture.shopFile);
        auto store = std::make_unique<ShopStore>(*database, SystemClock::instance());
        store->load();

        // Tearing down is not part of loading; the SQLite side is measured the same way.
        state.PauseTiming();
        const bool complete = store->items()->size() == fixture.recordCount &&
                              store->all(kinds::device).size() == fixture.deviceCount && !database->compactedOnOpen();
        store.reset();
        database.reset();
        if (!complete) {
            state.SkipWithError("the loaded store does not hold the fixture");
            break;
        }
        state.ResumeTiming();
    }
}

void allDevice(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    const ShopStore& store = fixtures.loadedStore(recordCount);
    for (auto _ : state) {
        const auto devices = store.all(kinds::device);
        benchmark::DoNotOptimize(devices.data());
        if (devices.size() != fixture.deviceCount) {
            state.SkipWithError("all(\"device\") did not return every device");
            break;
        }
    }
}

void active(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    const ShopStore& store = fixtures.loadedStore(recordCount);
    for (auto _ : state) {
        const auto legs = store.active();
        benchmark::DoNotOptimize(legs.data());
        if (legs.size() != fixture.runningLegs) {
            state.SkipWithError("active() did not return every running leg");
            break;
        }
    }
}

void sqliteLoad(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    for (auto _ : state) {
        auto kv = std::make_unique<SqliteKv>(fixture.sqliteFile);
        auto records = kv->loadAll();

        state.PauseTiming();
        const bool complete = records.size() == fixture.recordCount;
        records.clear();
        kv.reset();
        if (!complete) {
            state.SkipWithError("the SQLite load does not hold the fixture");
            break;
        }
        state.ResumeTiming();
    }
}

void sqliteCommit(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    WritableSqlite& sqlite = fixtures.writableSqlite(recordCount);
    const Clock& clock = SystemClock::instance();

    // The same work around the write as a change does: the edited record and a new activity
    // record, both turned into text.
    std::string notes;
    for (auto _ : state) {
        notes = nextNotes(++sqlite.commits);
        sqlite.device["notes"] = notes;
        const std::string activityId = newId(clock.now());
        const Json activity = activityRecord(activityId, kChangeAction, "المالك", fixture.ownerId, stamp(clock.now()));
        sqlite.kv->commitChange(fixture.deviceId, sqlite.device.dump(), activityId, activity.dump());
    }

    const auto after = sqlite.kv->value(fixture.deviceId);
    if (!after || text(Json::parse(*after), "notes") != notes ||
        sqlite.kv->count() != fixture.recordCount + static_cast<std::size_t>(sqlite.commits))
        state.SkipWithError("the database does not hold what the commits wrote");
}

using Body = void (*)(benchmark::State&, FixtureSet&, std::size_t);

// A benchmark that throws reports the error instead of ending the whole run without a summary.
benchmark::internal::Benchmark* add(const char* name, Body body, FixtureSet& fixtures, std::size_t recordCount) {
    auto* registered = benchmark::RegisterBenchmark(name, [body, &fixtures, recordCount](benchmark::State& state) {
        try {
            body(state, fixtures, recordCount);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    });
    return registered->Arg(static_cast<std::int64_t>(recordCount))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

} // namespace

void registerStoreBenchmarks(FixtureSet& fixtures, const std::vector<std::size_t>& sizes) {
    for (const std::size_t recordCount : sizes) {
        add("load", load, fixtures, recordCount)->Iterations(loadIterations(recordCount));
        add("sqlite_load", sqliteLoad, fixtures, recordCount)->Iterations(loadIterations(recordCount));
        add("all_device", allDevice, fixtures, recordCount);
        add("active", active, fixtures, recordCount);
        add("change", change, fixtures, recordCount)->Iterations(kWriteIterations)->Repetitions(kWriteRepetitions);
        add("sqlite_commit", sqliteCommit, fixtures, recordCount)
            ->Iterations(kWriteIterations)
            ->Repetitions(kWriteRepetitions);
    }
}

} // namespace korvanta::bench
