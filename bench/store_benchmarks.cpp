#include "store_benchmarks.h"

#include "core/clock.h"
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "domain/record_kinds.h"
#include "domain/store_names.h"
#include "figures.h"
#include "shop_records.h"
#include "sqlite_kv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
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
// The goals compare figures taken pair by pair: this many pairs of changes per repetition, and of loads.
constexpr benchmark::IterationCount kPairs = 60;
constexpr benchmark::IterationCount kLoadPairs = 4;
constexpr std::size_t kSmallShop = 1'000;

// Loads take from a few milliseconds to most of a second; a few seconds of loading per repetition.
benchmark::IterationCount loadIterations(std::size_t recordCount) {
    return std::max<benchmark::IterationCount>(5, static_cast<benchmark::IterationCount>(500'000 / recordCount));
}

std::string nextNotes(std::uint64_t serial) {
    return "آخر صيانة للجهاز رقم " + std::to_string(serial);
}

// One change of a device's notes with its activity record, durable when it returns.
void changeOnce(WritableShop& shop, const ShopFixture& fixture, std::string& notes) {
    notes = nextNotes(++shop.changes);
    const Completion done = shop.store->_mutate("devices", kChangeAction, [&](WorkingCopy& copy) {
        Json* device = copy.edit(fixture.deviceId);
        if (!device)
            throw std::runtime_error("the device to change is missing");
        (*device)["notes"] = notes;
    });
    if (!done.succeeded())
        throw std::runtime_error("the change failed: " + done.errorMessage());
}

// The same work around the write as a change does: the edited record and a new activity record,
// both turned into text, in one durable transaction.
void sqliteCommitOnce(WritableSqlite& sqlite, const ShopFixture& fixture, std::string& notes) {
    const Clock& clock = SystemClock::instance();
    notes = nextNotes(++sqlite.commits);
    sqlite.device["notes"] = notes;
    const std::string activityId = newId(clock.now());
    const Json activity = activityRecord(activityId, kChangeAction, "المالك", fixture.ownerId, stamp(clock.now()));
    sqlite.kv->commitChange(fixture.deviceId, sqlite.device.dump(), activityId, activity.dump());
}

void checkChanges(benchmark::State& state, WritableShop& shop, const ShopFixture& fixture, const std::string& notes,
                  std::size_t activitiesBefore, std::size_t changes) {
    shop.database->waitForCompaction();
    if (text(*shop.store->find(fixture.deviceId), "notes") != notes ||
        shop.store->all(kinds::activity).size() != activitiesBefore + changes) {
        state.SkipWithError("the store does not hold what the changes wrote");
        return;
    }
    // Read back without opening, which could compact the file under the open database.
    const storage::FileInspection inspection = storage::inspectDatabaseFile(shop.path);
    const RecordPtr stored = inspection.image.stores.get(stores::kEntities, fixture.deviceId);
    if (!stored || text(*stored, "notes") != notes)
        state.SkipWithError("the last change is not in the file");
}

void checkCommits(benchmark::State& state, WritableSqlite& sqlite, const ShopFixture& fixture,
                  const std::string& notes) {
    const auto after = sqlite.kv->value(fixture.deviceId);
    if (!after || text(Json::parse(*after), "notes") != notes ||
        sqlite.kv->count() != fixture.recordCount + static_cast<std::size_t>(sqlite.commits))
        state.SkipWithError("the database does not hold what the commits wrote");
}

void change(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    WritableShop& shop = fixtures.writableShop(recordCount);
    const std::size_t activitiesBefore = shop.store->all(kinds::activity).size();

    std::string notes;
    std::size_t compactions = 0;
    std::size_t lines = shop.database->lineCount();
    for (auto _ : state) {
        changeOnce(shop, fixture, notes);
        // A compaction rewrites the file into one line per live record, so the count drops.
        if (shop.database->lineCount() < lines)
            ++compactions;
        lines = shop.database->lineCount();
    }
    state.counters["compactions"] = static_cast<double>(compactions);
    checkChanges(state, shop, fixture, notes, activitiesBefore, static_cast<std::size_t>(state.iterations()));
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
    std::string notes;
    for (auto _ : state)
        sqliteCommitOnce(sqlite, fixture, notes);
    checkCommits(state, sqlite, fixture, notes);
}

double secondsOf(const std::function<void()>& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Two operations timed back to back, the order swapped from pair to pair: whatever the disk or
// the neighbours do at that moment, both meet it. Each pair's ratio is kept as the figure `name`.
// tidy runs after each pair.
void timePairs(
    benchmark::State& state, const std::string& name, const std::function<void()>& measured,
    const std::function<void()>& reference, const std::function<void()>& tidy = [] {}) {
    bool referenceFirst = false;
    for (auto _ : state) {
        double referenceSeconds = 0;
        if (referenceFirst)
            referenceSeconds = secondsOf(reference);
        const double measuredSeconds = secondsOf(measured);
        if (!referenceFirst)
            referenceSeconds = secondsOf(reference);
        referenceFirst = !referenceFirst;
        tidy();
        Figures::instance().add(name, measuredSeconds / referenceSeconds);
    }
}

// A change against an SQLite commit of the same records, pair by pair.
void changeVsSqlite(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    WritableShop& shop = fixtures.writableShop(recordCount);
    WritableSqlite& sqlite = fixtures.writableSqlite(recordCount);
    const std::size_t activitiesBefore = shop.store->all(kinds::activity).size();
    const std::uint64_t commitsBefore = sqlite.commits;
    std::string notes, sqliteNotes;
    timePairs(
        state, "change-vs-sqlite-commit-" + std::to_string(recordCount), [&] { changeOnce(shop, fixture, notes); },
        [&] { sqliteCommitOnce(sqlite, fixture, sqliteNotes); });
    checkChanges(state, shop, fixture, notes, activitiesBefore, sqlite.commits - commitsBefore);
    checkCommits(state, sqlite, fixture, sqliteNotes);
}

// A change in the large shop against one in the small shop, pair by pair.
void changeVsSmallShop(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    const ShopFixture& small = fixtures.fixture(kSmallShop);
    WritableShop& shop = fixtures.writableShop(recordCount);
    WritableShop& smallShop = fixtures.writableShop(kSmallShop);
    std::string notes, smallNotes;
    timePairs(
        state, "change-" + std::to_string(recordCount) + "-vs-" + std::to_string(kSmallShop),
        [&] { changeOnce(shop, fixture, notes); }, [&] { changeOnce(smallShop, small, smallNotes); });
}

// Opening and loading the shop against loading the same records from SQLite, pair by pair.
void loadVsSqlite(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const ShopFixture& fixture = fixtures.fixture(recordCount);
    // Tearing down is not part of loading, on either side.
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> store;
    std::unique_ptr<SqliteKv> kv;
    std::unordered_map<std::string, RecordPtr> records;
    bool complete = true;
    timePairs(
        state, "load-vs-sqlite-" + std::to_string(recordCount),
        [&] {
            database = storage::Database::open(fixture.shopFile);
            store = std::make_unique<ShopStore>(*database, SystemClock::instance());
            store->load();
        },
        [&] {
            kv = std::make_unique<SqliteKv>(fixture.sqliteFile);
            records = kv->loadAll();
        },
        [&] {
            complete = complete && store->items()->size() == fixture.recordCount && !database->compactedOnOpen() &&
                       records.size() == fixture.recordCount;
            store.reset();
            database.reset();
            records.clear();
            kv.reset();
        });
    if (!complete)
        state.SkipWithError("a load does not hold the fixture");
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
    const std::size_t largest = *std::max_element(sizes.begin(), sizes.end());
    add("change_vs_sqlite", changeVsSqlite, fixtures, largest)->Iterations(kPairs);
    add("change_vs_small_shop", changeVsSmallShop, fixtures, largest)->Iterations(kPairs);
    add("load_vs_sqlite", loadVsSqlite, fixtures, largest)->Iterations(kLoadPairs)->Repetitions(3);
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
