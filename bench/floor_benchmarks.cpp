#include "floor_benchmarks.h"
#include "fixture_benchmark.h"

#include "core/record.h"
#include "domain/store_values.h"
#include "services/printing/receipt_printer.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/dashboard/device_board.h"
#include "ui/pages/login/account_actions.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/shop_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace korvanta::bench {
namespace {

constexpr std::size_t kFloorDevices = 40;

// The window's services without any background service: the floor does not use them.
class NoServices final : public ui::ShopServices {
public:
    OfflineBackup* backup() const override { return nullptr; }
    SessionNotifications* notifications() const override { return nullptr; }
    const printing::ReceiptPrinter& printer() const override { return m_printer; }
    // The floor never shows the about page; an empty answer serves.
    void readPackageInfo(std::function<void(ui::PackageInfo)> done) const override { done({}); }

private:
    printing::ReceiptPrinter m_printer;
};

// The floor's own time, moved a second per tick as the shop's clock moves at the counter.
class SteppingClock final : public Clock {
public:
    TimePoint now() const override { return m_now; }
    void step() { m_now += std::chrono::seconds(1); }

private:
    TimePoint m_now = std::chrono::floor<std::chrono::seconds>(SystemClock::instance().now());
};

// The shop of the fixture on a copy of its own, grown to 40 devices with play on every one of
// them, and the program's window on it showing the dashboard.
struct FloorWindow {
    explicit FloorWindow(FixtureSet& fixtures, std::size_t recordCount) {
        const ShopFixture& fixture = fixtures.fixture(recordCount);
        const auto path = directory.path() / "floor.db";
        std::filesystem::copy_file(fixture.shopFile, path);
        database = storage::Database::open(path);
        ownedStore = std::make_unique<ShopStore>(*database, clock);
        store = ownedStore.get();
        store->load();
        const RecordPtr owner = store->find(fixture.ownerId);
        if (!owner)
            throw std::runtime_error("the fixture has no owner to log in");
        store->enterSession(owner);
        const std::vector<RecordPtr> devices = korvanta::devices(*store);
        for (std::size_t number = devices.size() + 1; number <= kFloorDevices; ++number)
            check(store->saveDevice({.name = "جهاز " + std::to_string(number), .rate = 5000, .type = "PS5"}),
                  "adding a device");
        std::size_t open = 0;
        for (const RecordPtr& device : korvanta::devices(*store)) {
            const std::string id = text(*device, "id");
            if (store->legFor(id))
                continue;
            // Mostly timed play, some open; a quarter of the timed play near its end.
            SessionStart start{.devices = {{id, 2}}, .name = "لاعب " + id};
            if (++open % 4 != 0)
                start.minutes = open % 3 == 0 ? 8 : 120;
            check(store->startSession(std::move(start)), "starting play");
        }
        if (store->active().size() != kFloorDevices)
            throw std::runtime_error("the floor does not have every device running");

        accounts = std::make_unique<ui::StoreAccountActions>(*store);
        window = std::make_unique<ui::ShopApp>(*store, accounts.get(), services);
        window->resize(1280, 800);
        window->show();
        window->redraw();
        QApplication::processEvents();
        auto* page = qobject_cast<ui::DashboardPage*>(window->currentPage());
        if (!page)
            throw std::runtime_error("the window does not show the dashboard");
        // The cards in view, as at the counter: their clocks are what a tick repaints.
        auto* content = window->findChild<QScrollArea*>(QStringLiteral("contentArea"));
        content->ensureWidgetVisible(page->board(), 0, 0);
        QApplication::processEvents();
    }

    static void check(const Completion& done, const char* step) {
        if (!done.succeeded())
            throw std::runtime_error(std::string(step) + ": " + done.errorMessage());
    }

    SteppingClock clock;
    TemporaryDirectory directory{"korvanta-bench-"};
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> ownedStore;
    ShopStore* store = nullptr;
    NoServices services;
    std::unique_ptr<ui::StoreAccountActions> accounts;
    std::unique_ptr<ui::ShopApp> window;
};

// Made by whichever floor benchmark runs first; released before the application object goes.
std::unique_ptr<FloorWindow>& floorSlot() {
    static std::unique_ptr<FloorWindow> window;
    return window;
}

FloorWindow& floorWindow(FixtureSet& fixtures, std::size_t recordCount) {
    std::unique_ptr<FloorWindow>& window = floorSlot();
    if (!window)
        window = std::make_unique<FloorWindow>(fixtures, recordCount);
    return *window;
}

// What one second does to the window: the tick, then the layout and painting it asked for.
void dashboardTick(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    FloorWindow& floor = floorWindow(fixtures, recordCount);
    for (auto _ : state) {
        floor.clock.step();
        QElapsedTimer timer;
        timer.start();
        floor.window->state().tick();
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// One change of the records (its durable commit is not counted), then the window brought up to
// date with it.
void dashboardRebuild(benchmark::State& state, FixtureSet& fixtures, std::size_t recordCount) {
    FloorWindow& floor = floorWindow(fixtures, recordCount);
    const std::string deviceId = text(*devices(*floor.store).front(), "id");
    std::uint64_t serial = 0;
    for (auto _ : state) {
        const std::string notes = "فحص رقم " + std::to_string(++serial);
        FloorWindow::check(floor.store->_mutate("devices", "تعديل ملاحظات الجهاز",
                                                [&](WorkingCopy& copy) { (*copy.edit(deviceId))["notes"] = notes; }),
                           "changing a device");
        QElapsedTimer timer;
        timer.start();
        QApplication::processEvents(); // the redraw the change asked for
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void add(const char* name, FixtureBody body, FixtureSet& fixtures, std::size_t recordCount) {
    registerFixtureBenchmark(name, body, fixtures, recordCount)
        ->UseManualTime()
        ->Iterations(50)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace

void registerFloorBenchmarks(FixtureSet& fixtures, std::size_t recordCount) {
    add("dashboard_tick", dashboardTick, fixtures, recordCount);
    add("dashboard_rebuild", dashboardRebuild, fixtures, recordCount);
}

void releaseFloorBenchmarks() {
    floorSlot().reset();
}

} // namespace korvanta::bench
