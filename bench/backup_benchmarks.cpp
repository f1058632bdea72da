/*
 * Times a backup and a restore in four separate steps. The bodies share one RestorableShop per
 * record count, kept in a static map and built by whichever body asks first, so copying the file,
 * loading it and making the first envelope stay outside the timed loops. Each restore puts back
 * the records the store already held, so the bodies can run in any order and still expect the same
 * record count. Results are checked, and a wrong one is reported through SkipWithError.
 */
#include "backup_benchmarks.h"
#include "fixture_benchmark.h"

#include "core/clock.h"
#include "domain/accounts/snapshot.h"
#include "domain/backup/backup_codec.h"
#include "domain/backup/backup_document.h"

#include <benchmark/benchmark.h>

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvanta::bench {
namespace {

// Three repetitions of two passes give six timed passes per body and size; only aggregates over
// the three repetitions are reported.
constexpr int kRepetitions = 3;
constexpr benchmark::IterationCount kIterations = 2;

// A shop of its own that restores may replace at will (always with the same records), and the
// encrypted backup of the fixture.
struct RestorableShop {
    // Members are destroyed in reverse order: the store goes before the database it was built on,
    // and the directory holding the open file goes last.
    TemporaryDirectory directory{"korvanta-bench-"};
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> store;
    std::string key = BackupCodec::newKey();
    std::string envelope;
    std::string ownerId;
};

// The map holds pointers, so a returned reference stays valid when another size is added.
RestorableShop& restorableShop(FixtureSet& fixtures, std::size_t recordCount) {
    static std::map<std::size_t, std::unique_ptr<RestorableShop>> shops;
    auto& shop = shops[recordCount];
    if (!shop) {
        const ShopFixture& fixture = fixtures.fixture(recordCount);
        shop = std::make_unique<RestorableShop>();
        const auto path = shop->directory.path() / "restore.db";
        std::filesystem::copy_file(fixture.shopFile, path);
        shop->database = storage::Database::open(path);
        shop->store = std::make_unique<ShopStore>(*shop->database, SystemClock::instance());
        shop->store->load();
        shop->ownerId = fixture.ownerId;
        // Has to follow load(), because the document is taken from the store's contents. The key
        // is kept beside the envelope since both restore bodies need it to open it.
        shop->envelope = BackupCodec::encrypt(synchronizationData(*shop->store), shop->key);
    }
    return *shop;
}

BackupSnapshot takeSnapshot(ShopStore& store) {
    BackupSnapshot snapshot;
    // The callback fills a local by reference and the local is returned right after, so this
    // relies on the callback having run before backupSnapshot returns.
    const Completion done = store.backupSnapshot([&](BackupSnapshot taken) { snapshot = taken; });
    if (!done.succeeded())
        throw std::runtime_error("the snapshot failed: " + done.errorMessage());
    return snapshot;
}

void backupSnapshot(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    ShopStore& store = *restorableShop(fixtures, recordCount).store;
    for (auto _ : state) {
        const BackupSnapshot snapshot = takeSnapshot(store);
        if (snapshot.items->size() != recordCount) {
            state.SkipWithError("the snapshot does not hold every record");
            break;
        }
    }
}

void backupEncrypt(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    ShopStore& store = *restorableShop(fixtures, recordCount).store;
    // A key of its own, which leaves the shared envelope and its key as the restore bodies expect
    // them.
    const std::string key = BackupCodec::newKey();
    const BackupSnapshot snapshot = takeSnapshot(store);
    // Declared outside the loop so that the last pass's result is still there for the size counter
    // and the check.
    std::string envelope;
    for (auto _ : state)
        envelope = BackupCodec::encrypt(snapshot.data(), key);
    state.counters["envelope_MB"] = static_cast<double>(envelope.size()) / 1e6;
    // Decrypting here, after the loop, proves the round trip without adding to the measured time.
    if (BackupCodec::decrypt(envelope, key) != snapshot.data())
        state.SkipWithError("the backup does not open to its snapshot");
}

void restoreRead(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    RestorableShop& shop = restorableShop(fixtures, recordCount);
    for (auto _ : state) {
        const RestoreSet set =
            readRestoreSet(BackupCodec::decrypt(shop.envelope, shop.key), SystemClock::instance().now());
        if (set.items->size() != recordCount) {
            state.SkipWithError("the restore set does not hold every record");
            break;
        }
    }
}

void restoreReplace(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    RestorableShop& shop = restorableShop(fixtures, recordCount);
    // Decrypted and parsed once before the loop, so that the passes time the replacement alone;
    // the same set is restored each time.
    RestoreSet set = readRestoreSet(BackupCodec::decrypt(shop.envelope, shop.key), SystemClock::instance().now());
    for (auto _ : state) {
        state.PauseTiming();
        // The owner is looked up again on each pass because the restore before it replaced the
        // store's records.
        shop.store->enterSession(shop.store->find(shop.ownerId)); // each restore logs everybody out
        state.ResumeTiming();
        const Completion done = shop.store->restoreData(set);
        if (!done.succeeded()) {
            state.SkipWithError(("the restore failed: " + done.errorMessage()).c_str());
            break;
        }
    }
    if (shop.store->items()->size() != recordCount || shop.store->isLoggedIn())
        state.SkipWithError("the restored store does not hold the backup");
}

// Wall-clock time includes waiting for the disk, which CPU time would leave out.
void add(const char* name, FixtureBody body, FixtureSet& fixtures, std::size_t recordCount) {
    registerFixtureBenchmark(name, body, fixtures, recordCount)
        ->UseRealTime()
        ->Iterations(kIterations)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

} // namespace

// Only registers; the bodies run later and hold `fixtures` by reference, so it must outlive the
// benchmark run.
void registerBackupBenchmarks(FixtureSet& fixtures, const std::vector<std::size_t>& sizes) {
    for (const std::size_t recordCount : sizes) {
        add("backup_snapshot", backupSnapshot, fixtures, recordCount);
        add("backup_encrypt", backupEncrypt, fixtures, recordCount);
        add("restore_read", restoreRead, fixtures, recordCount);
        add("restore_replace", restoreReplace, fixtures, recordCount);
    }
}

} // namespace korvanta::bench
