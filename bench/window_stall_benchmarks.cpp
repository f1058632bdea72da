#include "window_stall_benchmarks.h"
#include "figures.h"
#include "fixture_benchmark.h"

#include "core/ids.h"
#include "core/record.h"
#include "domain/accounts/snapshot.h"
#include "domain/backup/backup_codec.h"
#include "domain/backup/backup_document.h"
#include "domain/store_names.h"
#include "services/backup/offline_backup.h"
#include "services/printing/receipt_printer.h"
#include "services/secret_store.h"
#include "services/threaded_background_work.h"
#include "services/timer_source.h"
#include "support/memory_secret_store.h"
#include "ui/pages/login/account_actions.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/shop_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvanta::bench {
namespace {

constexpr int kTickMilliseconds = 5;
// After the operation has finished, the loop runs this much longer, so that the redraws it set off
// are counted too.
constexpr qint64 kAfterglowNanoseconds = 100'000'000;
constexpr qint64 kPatienceNanoseconds = 120'000'000'000;

// Ticks a 5 ms timer on the window's thread while an operation runs there and on its workers, and
// keeps the longest gap between two ticks: the longest the window could not have painted.
struct Stall {
    double longestGapMs = 0;
    double secondsToFinish = 0;
};

Stall measureStall(const std::function<void()>& start, const std::function<bool()>& finished) {
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMilliseconds);
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    qint64 finishedAt = -1;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
        if (finishedAt < 0 && finished())
            finishedAt = now;
        if ((finishedAt >= 0 && now - finishedAt > kAfterglowNanoseconds) || now > kPatienceNanoseconds)
            loop.quit();
    });
    clock.start();
    ticker.start();
    // Started from the loop, so that its own time on the window's thread counts as a gap.
    QTimer::singleShot(0, &loop, start);
    loop.exec();
    if (finishedAt < 0)
        throw std::runtime_error("the operation did not finish within two minutes");
    return {double(longest) / 1e6, double(finishedAt) / 1e9};
}

// Timers that never fire: backup passes run only when a benchmark asks for one.
class StillTimers final : public TimerSource {
    class Timer final : public ServiceTimer {
    public:
        void start(std::chrono::milliseconds, bool, std::function<void()>) override { m_active = true; }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

    private:
        bool m_active = false;
    };

public:
    std::unique_ptr<ServiceTimer> makeTimer() override { return std::make_unique<Timer>(); }
};

class WindowServices final : public ui::ShopServices {
public:
    explicit WindowServices(OfflineBackup& backup) : m_backup(backup) {}
    OfflineBackup* backup() const override { return &m_backup; }
    SessionNotifications* notifications() const override { return nullptr; }
    const printing::ReceiptPrinter& printer() const override { return m_printer; }
    void readPackageInfo(std::function<void(ui::PackageInfo)> done) const override { done({}); }

private:
    OfflineBackup& m_backup;
    printing::ReceiptPrinter m_printer;
};

// The program's window over a copy of the shop, as start-up builds it: the store doing its large
// work on its worker thread, the backup service attached, the owner logged in on the
// data-protection page. Also the encrypted backup of the shop, and the same shop in SQLite.
struct CounterWindow {
    // With the backup to restore given, or made here from the shop.
    CounterWindow(FixtureSet& fixtures, std::size_t recordCount, std::string backupKey = {},
                  std::string backupEnvelope = {})
        : fixture(fixtures.fixture(recordCount)), key(std::move(backupKey)), envelope(std::move(backupEnvelope)) {
        const auto path = directory.path() / "korvanta.db";
        std::filesystem::copy_file(fixture.shopFile, path);
        database = storage::Database::open(path);
        store = std::make_unique<ShopStore>(*database, SystemClock::instance());
        store->setBackgroundWork(std::make_unique<ThreadedBackgroundWork>());
        store->load();
        backup = std::make_unique<OfflineBackup>(OfflineBackupServices{
            secrets, timers, SystemClock::instance(), QString::fromStdString(directory.path().string())});
        if (!backup->attach(*store, "bench").succeeded())
            throw std::runtime_error("the backup service did not attach");
        if (envelope.empty()) {
            key = backup->recoveryKey();
            envelope = BackupCodec::encrypt(synchronizationData(*store), key);
        }

        services = std::make_unique<WindowServices>(*backup);
        accounts = std::make_unique<ui::StoreAccountActions>(*store);
        window = std::make_unique<ui::ShopApp>(*store, accounts.get(), *services);
        window->resize(1280, 800);
        window->show();
        showProtectionPage();
    }

    // Logged in as the owner on the data-protection page, everything drawn.
    void showProtectionPage() {
        if (!store->isLoggedIn())
            store->enterSession(store->find(fixture.ownerId));
        window->state().navigate(ui::pages::kProtection);
        QApplication::processEvents();
        if (!store->isLoggedIn() || window->isShowingLogin())
            throw std::runtime_error("the owner is not logged in");
    }

    const ShopFixture& fixture;
    std::string key;
    std::string envelope;
    TemporaryDirectory directory{"korvanta-bench-window-"};
    test::MemorySecretStore secrets;
    StillTimers timers;
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> store;
    std::unique_ptr<OfflineBackup> backup;
    std::unique_ptr<WindowServices> services;
    std::unique_ptr<ui::StoreAccountActions> accounts;
    std::unique_ptr<ui::ShopApp> window;
    // Numbers the changes the benchmarks make, so that every change really changes the device.
    std::uint64_t changes = 0;
};

std::unique_ptr<CounterWindow>& windowSlot() {
    static std::unique_ptr<CounterWindow> window;
    return window;
}

CounterWindow& counterWindow(FixtureSet& fixtures, std::size_t recordCount) {
    std::unique_ptr<CounterWindow>& window = windowSlot();
    if (!window)
        window = std::make_unique<CounterWindow>(fixtures, recordCount);
    return *window;
}

// The same restore done the way a program keeping its records in SQLite would: the backup read by
// the same code, the safety copy rendered from the records in memory, then one transaction that
// keeps the copy and replaces every row. Returns the seconds it took.
double restoreIntoSqlite(const CounterWindow& shop, SqliteKv& sqlite) {
    const auto started = std::chrono::steady_clock::now();
    const TimePoint now = SystemClock::instance().now();
    const RestoreSet records = readRestoreSet(BackupCodec::decrypt(shop.envelope, shop.key), now);
    const std::string safetyCopy = encodeSnapshot(*shop.store->items(), now);
    sqlite.replaceAll(*records.items, newId(now), safetyCopy);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Each restore lands on a shop of its own, as a year of trade holds it: without the safety copies
// of earlier restores, which every restore adds to the file for good.
void restoreWindow(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    const CounterWindow& made = counterWindow(fixtures, recordCount);
    bool sqliteFirst = false;
    for (auto _ : state) {
        // Timed by hand: making and closing the shop are not part of the restore.
        CounterWindow shop(fixtures, recordCount, made.key, made.envelope);
        SqliteKv sqlite(fixtures.writableCopy(shop.fixture.sqliteFile, "restore.sqlite"));
        // Each pair is taken back to back, the order swapped every time, so that both meet the
        // same disk and the same neighbours.
        double sqliteSeconds = 0;
        if (sqliteFirst)
            sqliteSeconds = restoreIntoSqlite(shop, sqlite);
        Completion done;
        const Stall stall = measureStall([&] { done = shop.backup->restore(shop.envelope, shop.key); },
                                         [&] { return !done.isPending(); });
        if (!done.succeeded()) {
            state.SkipWithError(("the restore failed: " + done.errorMessage()).c_str());
            return;
        }
        if (!sqliteFirst)
            sqliteSeconds = restoreIntoSqlite(shop, sqlite);
        sqliteFirst = !sqliteFirst;
        if (shop.store->items()->size() != recordCount || shop.store->isLoggedIn() || !shop.window->isShowingLogin()) {
            state.SkipWithError("the restored shop is not what the backup holds");
            return;
        }
        state.SetIterationTime(stall.secondsToFinish);
        Figures& figures = Figures::instance();
        figures.add("restore-stall", stall.longestGapMs);
        figures.add("restore-ms", stall.secondsToFinish * 1e3);
        figures.add("sqlite-restore-ms", sqliteSeconds * 1e3);
        figures.add("restore-vs-sqlite", stall.secondsToFinish / sqliteSeconds);
    }
}

void backupWindow(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    CounterWindow& shop = counterWindow(fixtures, recordCount);
    const std::string deviceId = shop.fixture.deviceId;
    for (auto _ : state) {
        shop.showProtectionPage();
        // A change since the last pass, so that the pass has a new generation to write.
        const std::string notes = "نسخة رقم " + std::to_string(++shop.changes);
        const Completion changed = shop.store->_mutate(
            "devices", "تعديل ملاحظات الجهاز", [&](WorkingCopy& copy) { (*copy.edit(deviceId))["notes"] = notes; });
        QApplication::processEvents();
        Completion done;
        const Stall stall = measureStall([&] { done = shop.backup->flush(true); }, [&] { return !done.isPending(); });
        const std::int64_t generation = integerOr(shop.store->syncState(), "generation", 0);
        if (!changed.succeeded() || !shop.backup->lastError().empty() ||
            integerOr(shop.backup->state(), "localGeneration", -1) != generation) {
            state.SkipWithError(("the pass wrote no backup: " + shop.backup->lastError()).c_str());
            return;
        }
        state.SetIterationTime(stall.secondsToFinish);
        Figures::instance().add("backup-stall", stall.longestGapMs);
    }
}

// Rewrites, unchanged, just as many records as leave the file one dead line short of compacting:
// then any change compacts it.
void bringToTheEdgeOfCompaction(CounterWindow& shop) {
    shop.database->waitForCompaction();
    const std::size_t lines = shop.database->lineCount();
    const std::size_t dead = shop.database->obsoleteLineCount();
    // (dead + k) / (lines + k) stays at most one fifth for k up to (lines - 5 dead) / 4.
    const std::size_t rewrites = lines > 5 * dead ? (lines - 5 * dead) / 4 : 0;
    std::size_t written = 0;
    shop.database->transaction([&](storage::Transaction& transaction) {
        shop.database->forEach(stores::kEntities, [&](const std::string& key, const RecordPtr& record) {
            if (written++ < rewrites)
                transaction.put(stores::kEntities, key, record);
        });
    });
    if (shop.database->compacting())
        throw std::runtime_error("bringing the file to the edge of compaction compacted it");
}

void compactionWindow(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    CounterWindow& shop = counterWindow(fixtures, recordCount);
    const std::string deviceId = shop.fixture.deviceId;
    for (auto _ : state) {
        shop.showProtectionPage();
        bringToTheEdgeOfCompaction(shop);
        QApplication::processEvents();
        // Two dead lines (the device and the synchronisation state) tip the file over.
        const std::string notes = "صيانة رقم " + std::to_string(++shop.changes);
        Completion changed;
        bool compactionStarted = false;
        const Stall stall = measureStall(
            [&] {
                changed = shop.store->_mutate("devices", "تعديل ملاحظات الجهاز",
                                              [&](WorkingCopy& copy) { (*copy.edit(deviceId))["notes"] = notes; });
                compactionStarted = shop.database->compacting();
            },
            [&] { return !changed.isPending() && !shop.database->compacting(); });
        if (!changed.succeeded() || !compactionStarted || shop.database->lastCompactionError()) {
            state.SkipWithError("the change did not set off a compaction that succeeded");
            return;
        }
        state.SetIterationTime(stall.secondsToFinish);
        Figures::instance().add("compaction-stall", stall.longestGapMs);
    }
}

} // namespace

void registerWindowStallBenchmarks(FixtureSet& fixtures, std::size_t recordCount) {
    const struct {
        const char* name;
        FixtureBody body;
        int repetitions;
    } benchmarks[] = {
        {"restore_window", restoreWindow, 5},
        {"backup_window", backupWindow, 7},
        {"compaction_window", compactionWindow, 7},
    };
    for (const auto& [name, body, repetitions] : benchmarks)
        registerFixtureBenchmark(name, body, fixtures, recordCount)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true);
}

void releaseWindowStallBenchmarks() {
    windowSlot().reset();
}

} // namespace korvanta::bench
